// One emulated CD drive: its tray, its disc, its lock and speed, and the faults the test's
// control file puts into it. Both ways in, the CD-ROM ioctls and MMC commands through SG_IO,
// end up here, so that the two agree.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "disc.h"

namespace cdromemu {

// SCSI sense: key 0 means the command went through.
struct Sense {
  std::uint8_t key = 0, asc = 0, ascq = 0;
  explicit operator bool() const { return key != 0; }
};
constexpr Sense kNotReadyTrayOpen{2, 0x3A, 0x02};
constexpr Sense kNotReadyNoDisc{2, 0x3A, 0x01};
constexpr Sense kUnrecoveredReadError{3, 0x11, 0x00};
constexpr Sense kInvalidOpcode{5, 0x20, 0x00};
constexpr Sense kLbaOutOfRange{5, 0x21, 0x00};
constexpr Sense kInvalidField{5, 0x24, 0x00};
constexpr Sense kRemovalPrevented{5, 0x53, 0x02};
constexpr Sense kIllegalModeForTrack{5, 0x64, 0x00};
constexpr Sense kMediumChanged{6, 0x28, 0x00};

struct BadRange {
  std::int32_t from = 0;
  int count = 0;
  int tries = 0;  // reads that fail before one succeeds; 0: every read fails
};

class Drive {
 public:
  Drive(std::string path, int minor) : path_(std::move(path)), minor_(minor) {}

  const std::string& path() const { return path_; }
  int minor() const { return minor_; }

  // The control file's settings, applied as each one changes.
  void setDisc(const std::string& cue);
  void setTray(bool open);
  void setLocked(bool locked) { lockedByOther_ = locked; }
  void setGone(bool gone) { gone_ = gone; }
  void setDenied(bool denied) { denied_ = denied; }
  void setSlow(int millis) { slowMs_ = millis; }
  void setBad(std::vector<BadRange> bad);

  bool gone() const { return gone_; }
  bool denied() const { return denied_; }
  bool trayOpen() const { return trayOpen_; }
  // The disc under a closed tray.
  const Disc* disc() const { return !trayOpen_ && disc_ ? &*disc_ : nullptr; }
  // What a command that needs the disc is told when there is none.
  Sense notReady() const { return trayOpen_ ? kNotReadyTrayOpen : kNotReadyNoDisc; }

  // The door, as the drive's own button or a command moves it. Eject is refused while the
  // door is locked, by this process or by another (the control file's lock).
  Sense eject();
  void closeTray();
  void lockDoor(bool locked) { lockedByUs_ = locked; }
  bool locked() const { return lockedByUs_ || lockedByOther_; }

  // Reads CD-DA sectors, with the faults that lie in the range.
  Sense readAudio(std::int32_t lba, int count, std::uint8_t* out);
  // Reads the 2048 bytes of user data of Mode 1 sectors.
  Sense readData(std::int32_t lba, int count, std::uint8_t* out);

  // The media-change latch that CDROM_MEDIA_CHANGED reads and clears.
  bool takeChanged();
  // The media event GET EVENT STATUS NOTIFICATION reports once (0 none, 2 new, 3 removed).
  int takeEvent();

  // Read speed in multiples of 1x; 0 for the fastest.
  void setSpeed(int x) { speed_ = x; }
  int speed() const { return speed_; }
  static constexpr int kFastest = 48;

 private:
  void changed(int event);

  std::string path_;
  int minor_;
  std::string cue_;
  std::optional<Disc> disc_;
  bool trayOpen_ = false;
  bool lockedByOther_ = false;
  bool lockedByUs_ = false;
  bool gone_ = false;
  bool denied_ = false;
  int slowMs_ = 0;
  std::vector<BadRange> bad_;
  std::map<std::int32_t, int> failures_;  // failed reads so far, by sector
  bool changed_ = false;
  int event_ = 0;
  int speed_ = 0;
};

}  // namespace cdromemu
