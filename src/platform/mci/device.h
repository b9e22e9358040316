// The cdaudio device behind both MCI entry points: its instances, their time formats, the
// one play on the drive and the notification it owes. The command and string front ends
// decode their arguments and call these operations; all run on the UI thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/api/mci.h"
#include "platform/mci/drive.h"
#include "platform/mci/timefmt.h"

namespace rd::mci {

// Windows numbers the CD audio device type 516 for MCI_OPEN_TYPE_ID.
constexpr WORD kDeviceTypeCdAudio = 516;
// Error codes of the MCI that api/mci.h does not name.
constexpr MCIERROR kErrBadInteger = MCIERR_BASE + 14;
constexpr MCIERROR kErrBadConstant = MCIERR_BASE + 34;

struct Instance {
  MCIDEVICEID id = 0;
  std::string alias;  // empty: named only by its type
  TimeFormat format = TimeFormat::Msf;
  bool autoOpened = false;  // opened by a string command for itself
};

// Where an MM_MCINOTIFY goes.
struct NotifyTarget {
  HWND window = nullptr;
  MCIDEVICEID device = 0;
};

// Status items: the answer and its event-line text.
struct StatusAnswer {
  DWORD_PTR value = 0;
  std::string text;   // as the event line shows it
  std::string reply;  // as a string command returns it
};

class Device {
 public:
  static Device& get();

  void setDrive(std::shared_ptr<CdDrive> drive);
  std::shared_ptr<CdDrive> drive() const { return drive_; }
  void reset();

  Instance* find(MCIDEVICEID id);
  // The open instance a string command names ("cdaudio" or its alias), or nullptr.
  Instance* findByName(std::string_view name);
  std::optional<MCIDEVICEID> anyOpen() const;

  // `consultFault` is false for the opens and closes a string command makes for itself.
  MCIERROR open(std::string_view type, const std::string& alias, bool consultFault, bool autoOpen,
                MCIDEVICEID& id);
  MCIERROR close(MCIDEVICEID id, bool consultFault);
  MCIERROR setTimeFormat(Instance& inst, DWORD format);
  MCIERROR setDoor(Instance& inst, bool open);
  MCIERROR status(Instance& inst, DWORD item, std::optional<DWORD> track, bool start, StatusAnswer& answer);
  MCIERROR play(Instance& inst, std::optional<DWORD> from, std::optional<DWORD> to,
                std::optional<NotifyTarget> notify);
  MCIERROR stop(Instance& inst);
  MCIERROR identity(Instance& inst, std::string& text);
  MCIERROR product(Instance& inst, std::string& text);

  // A command other than play that ran with MCI_NOTIFY: it is done, so it says so.
  void notifyDone(std::optional<NotifyTarget> notify);
  bool holdsPlay(MCIDEVICEID id) const { return play_ && play_->owner == id; }

 private:
  struct ActivePlay {
    std::uint64_t serial = 0;
    MCIDEVICEID owner = 0;
    std::optional<NotifyTarget> notify;
  };

  MCIERROR fault(std::string_view command);
  // Ends the play the device tracks: stops the drive and posts `code` if it was asked for.
  void endPlay(WPARAM code, bool mayAutoClose = true);
  // The one place that decides whether a drive's report is about the play the device
  // tracks; a report of a play that the device ended already is dropped.
  void onDriveReport(std::uint64_t serial, PlayEnd end);
  // After the drive let go of the play: posts `code` if it was asked for, and closes an
  // instance that a string command opened for the play.
  void forgetPlay(WPARAM code, bool mayAutoClose);
  void post(const NotifyTarget& target, WPARAM code);
  void closeInstance(MCIDEVICEID id);

  std::shared_ptr<CdDrive> drive_;
  std::map<MCIDEVICEID, Instance> instances_;
  MCIDEVICEID nextId_ = 1;
  std::optional<ActivePlay> play_;
  std::uint64_t nextSerial_ = 1;
};

bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace rd::mci
