// A drive wrapped in failures: any drive, whose commands answer with an MCI error where a
// test or a scenario says so, and whose identity reply may be fixed. Everything else is the
// wrapped drive's. Tests and the scenario runner use it; a run never does.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/api/mci.h"
#include "platform/mci/drive.h"
#include "platform/mci/overrides.h"

namespace rd::mci {

// The device answers `command` with `error`, every time or once.
struct InjectedFault {
  std::string command;
  MCIERROR error = MCIERR_HARDWARE;
  bool once = false;
};

class FaultDrive final : public CdDrive, public DriveOverrides {
 public:
  explicit FaultDrive(std::shared_ptr<CdDrive> drive);

  // The commands the device asks about: open, set-msf, set-tmsf, media-present,
  // track-type, number-of-tracks, position, length, play, door-open, door-close, close,
  // stop, identity.
  static bool isCommand(std::string_view name);
  // Error 0 takes a fault away again.
  void setFault(const InjectedFault& fault);
  void setIdentity(std::optional<std::string> text) { identity_ = std::move(text); }

  std::optional<MCIERROR> commandError(std::string_view command) override;
  std::optional<std::string> identityReply() const override { return identity_; }

  bool doorOpen() const override { return drive_->doorOpen(); }
  MCIERROR openDoor() override { return drive_->openDoor(); }
  MCIERROR closeDoor() override { return drive_->closeDoor(); }
  bool mediaPresent() const override { return drive_->mediaPresent(); }
  void scanStarts() override { drive_->scanStarts(); }
  std::optional<TableOfContents> tableOfContents() const override { return drive_->tableOfContents(); }
  MCIERROR play(Frame from, Frame to, EndReport onEnd) override { return drive_->play(from, to, std::move(onEnd)); }
  void release() override { drive_->release(); }
  void stop() override { drive_->stop(); }
  bool playing() const override { return drive_->playing(); }
  Frame position() const override { return drive_->position(); }
  std::string product() const override { return drive_->product(); }

 private:
  std::shared_ptr<CdDrive> drive_;
  std::map<std::string, InjectedFault, std::less<>> faults_;
  std::optional<std::string> identity_;
};

}  // namespace rd::mci
