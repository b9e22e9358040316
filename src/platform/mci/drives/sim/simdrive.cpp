#include "platform/mci/drives/sim/simdrive.h"

#include "platform/mci/timefmt.h"

namespace rd::mci {

SimDrive::SimDrive() = default;

SimDrive::SimDrive(std::optional<SimDisc> disc) : disc_(std::move(disc)) {
  if (disc_) position_ = disc_->toc().firstFrame();
}

// The alarm of a running play stays behind and finds the drive gone; the clock itself
// may already be destroyed when a drive goes at process exit, so it is not touched here.
SimDrive::~SimDrive() = default;

MCIERROR SimDrive::openDoor() {
  // Ends the play without calling its report, unlike setDoorByHand.
  stop();
  doorOpen_ = true;
  return 0;
}

MCIERROR SimDrive::closeDoor() {
  doorOpen_ = false;
  return 0;
}

void SimDrive::scanStarts() {
  if (image_) doorOpen_ = false;
}

std::optional<TableOfContents> SimDrive::tableOfContents() const {
  if (!mediaPresent()) return std::nullopt;
  return disc_->toc();
}

MCIERROR SimDrive::play(Frame from, Frame to, EndReport onEnd) {
  if (!mediaPresent()) return MCIERR_HARDWARE;
  TableOfContents toc = disc_->toc();
  // The end is exclusive, so it may equal the lead-out. This is checked before stop(), so a
  // refused range leaves the running play untouched.
  if (from < toc.firstFrame() || from >= to || to > toc.leadOut) return MCIERR_OUTOFRANGE;
  stop();

  Play p;
  p.from = from;
  p.to = to;
  p.startedAt = clock().now();
  p.endsAt = p.startedAt + framesToMillis(to - from);
  p.onEnd = std::move(onEnd);
  // The alarm may outlive this drive; a stop cancels it (a clock replaced meanwhile takes
  // its alarms with it).
  std::weak_ptr<bool> alive = alive_;
  // The weak pointer is tested first because the lambda's this may dangle once the drive is gone;
  // only then may play_ be read.
  p.alarm = clock().schedule(p.endsAt, [this, alive] {
    if (alive.expired() || !play_ || play_->ended) return;
    endByItself(PlayEnd::Reached);
  });
  alarmClock_ = &clock();
  play_ = std::move(p);
  return 0;
}

void SimDrive::release() {
  // A play still running is left alone; ending that one is the task of stop().
  if (!play_ || !play_->ended) return;
  position_ = play_->endedAt;
  play_.reset();
}

void SimDrive::stop() {
  if (!play_) return;
  // An alarm id means something only to the clock that issued it, so a different current clock is
  // not asked to cancel it.
  if (!play_->ended && alarmClock_ == &clock()) clock().cancel(play_->alarm);
  position_ = play_->ended ? play_->endedAt : playPosition(*play_);
  play_.reset();
}

// Rounds down to whole frames and never passes the play's end: 13 ms after the start the head has
// moved 0 frames, after 14 ms 1, after 2000 ms 150.
Frame SimDrive::playPosition(const Play& p) const {
  if (clock().now() >= p.endsAt) return p.to;
  Millis elapsed = clock().now() - p.startedAt;
  Frame moved = static_cast<Frame>(elapsed * kFramesPerSecond / 1000);
  return p.from + moved < p.to ? p.from + moved : p.to;
}

Frame SimDrive::position() const {
  if (!play_) return position_;
  return play_->ended ? play_->endedAt : playPosition(*play_);
}

void SimDrive::endByItself(PlayEnd how) {
  Play& p = *play_;
  // Reached comes from the alarm itself, which leaves nothing to cancel.
  if (how != PlayEnd::Reached && alarmClock_ == &clock()) clock().cancel(p.alarm);
  p.endedAt = how == PlayEnd::Reached ? p.to : playPosition(p);
  // The end is recorded before the report goes out, so a release() from inside it finds an ended
  // play. After the report p may refer to a destroyed play and must not be used.
  p.ended = how;
  // A copy: the device releases the play from inside the report.
  EndReport report = p.onEnd;
  if (report) report(how);
}

void SimDrive::setDoorByHand(bool open) {
  // The report runs while the door still counts as closed; doorOpen_ changes afterwards.
  if (open && play_ && !play_->ended) endByItself(PlayEnd::Failed);
  doorOpen_ = open;
}

void SimDrive::setDiscByHand(std::optional<SimDisc> disc) {
  // The report still sees the old disc, and the new one replaces it afterwards.
  if (play_ && !play_->ended) endByItself(PlayEnd::Failed);
  disc_ = std::move(disc);
  position_ = disc_ ? disc_->toc().firstFrame() : 0;
}

std::optional<Millis> SimDrive::playEndTime() const {
  if (!play_) return std::nullopt;
  return play_->endsAt;
}

std::optional<SimDrive::PlayRange> SimDrive::playRange() const {
  if (!play_) return std::nullopt;
  return PlayRange{play_->from, play_->to};
}

}  // namespace rd::mci
