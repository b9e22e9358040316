// The simulated drive: a virtual disc, a door, and plays that run on the platform clock
// (an alarm at the end time), so a test moves them on by advancing a manual clock. Tests
// and the scenario runner also act on it by hand: the door and the disc at the drive, and
// the end of the running play.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/clock.h"
#include "platform/mci/drive.h"
#include "platform/mci/drives/sim/simdisc.h"

namespace rd::mci {

class SimDrive final : public CdDrive {
 public:
  SimDrive();  // door closed, no disc
  explicit SimDrive(std::optional<SimDisc> disc);
  ~SimDrive() override;
  SimDrive(const SimDrive&) = delete;
  SimDrive& operator=(const SimDrive&) = delete;

  bool doorOpen() const override { return doorOpen_; }
  MCIERROR openDoor() override;
  MCIERROR closeDoor() override;
  bool mediaPresent() const override { return !doorOpen_ && disc_.has_value(); }
  void scanStarts() override;
  std::optional<TableOfContents> tableOfContents() const override;
  MCIERROR play(Frame from, Frame to, EndReport onEnd) override;
  void release() override;
  void stop() override;
  bool playing() const override { return play_.has_value(); }
  Frame position() const override;
  std::string product() const override { return "Rondisk virtual CD"; }

  // By hand at the drive; a running play fails (MCI_NOTIFY_FAILURE) when the door opens
  // or the disc changes.
  void setDoorByHand(bool open);
  void setDiscByHand(std::optional<SimDisc> disc);
  const std::optional<SimDisc>& disc() const { return disc_; }
  // The drive stands for a disc image, whose door only the program moves.
  void setImage(bool image) { image_ = image; }

  // When the running play reaches its end, on the platform clock.
  std::optional<Millis> playEndTime() const;

  // The range of the play the drive holds (running, or ended and not yet released).
  struct PlayRange {
    Frame from = 0;
    Frame to = 0;
  };
  std::optional<PlayRange> playRange() const;

 private:
  struct Play {
    Frame from = 0;
    Frame to = 0;
    Millis startedAt = 0;
    Millis endsAt = 0;
    Clock::AlarmId alarm = 0;
    EndReport onEnd;
    std::optional<PlayEnd> ended;  // it ended by itself and is held until released
    Frame endedAt = 0;
  };

  // The play ended by itself (its alarm, or the door or disc by hand): it says so.
  void endByItself(PlayEnd how);
  Frame playPosition(const Play& p) const;

  bool doorOpen_ = false;
  bool image_ = false;
  std::optional<SimDisc> disc_;
  Frame position_ = 0;
  std::optional<Play> play_;
  Clock* alarmClock_ = nullptr;  // the clock the running play's alarm sits on
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rd::mci
