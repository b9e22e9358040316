/*
 * Keeps the state of one emulated drive and answers reads from it. Disc and tray changes meet in
 * one helper that sets the change latch and the pending event, each cleared when it is taken.
 * Reads check for a disc, then the range, then the kind of track, and report the first failure as
 * sense data.
 */
#include "drive.h"

#include <time.h>

#include <cstring>

#include "log.h"

namespace cdromemu {

// A newer event replaces one not yet taken, and bad sectors start again with no failed tries.
void Drive::changed(int event) {
  changed_ = true;
  event_ = event;
  failures_.clear();
}

void Drive::setDisc(const std::string& cue) {
  cue_ = cue == "none" ? "" : cue;
  disc_.reset();
  if (!cue_.empty()) {
    disc_ = Disc::load(cue_);
    if (!disc_) log(*this, "disc unreadable=" + cue_);
  }
  changed(disc_ ? 2 : 3);
}

void Drive::setTray(bool open) {
  // Setting the tray to where it already is raises no event and keeps the failure counts.
  if (open == trayOpen_) return;
  trayOpen_ = open;
  changed(open ? 3 : 2);
}

void Drive::setBad(std::vector<BadRange> bad) {
  bad_ = std::move(bad);
  failures_.clear();
}

Sense Drive::eject() {
  if (locked()) return kRemovalPrevented;
  setTray(true);
  return {};
}

void Drive::closeTray() { setTray(false); }

bool Drive::takeChanged() {
  bool was = changed_;
  changed_ = false;
  return was;
}

int Drive::takeEvent() {
  int was = event_;
  event_ = 0;
  return was;
}

Sense Drive::readAudio(std::int32_t lba, int count, std::uint8_t* out) {
  const Disc* d = disc();
  if (!d) return notReady();
  if (lba < 0 || count < 0 || lba + count > d->leadOut()) return kLbaOutOfRange;
  for (int i = 0; i < count; ++i)
    if (!d->trackAt(lba + i)->audio) return kIllegalModeForTrack;
  if (slowMs_ > 0) {
    timespec pause{slowMs_ / 1000, (slowMs_ % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
  }
  // A scratch: every bad sector in the range counts one more failed try.
  bool failed = false;
  // The loop goes on after the first bad sector so that all in the range use up a try together.
  // Two bad sectors with tries = 2, read in one call, fail twice and succeed the third time; read
  // singly, each would fail twice.
  for (const BadRange& r : bad_)
    for (std::int32_t s = std::max(lba, r.from); s < std::min(lba + count, r.from + r.count); ++s) {
      int& tries = failures_[s];
      if (r.tries == 0 || tries < r.tries) {
        ++tries;
        failed = true;
      }
    }
  if (failed) return kUnrecoveredReadError;
  if (!d->read(lba, count, out)) return kUnrecoveredReadError;
  return {};
}

Sense Drive::readData(std::int32_t lba, int count, std::uint8_t* out) {
  const Disc* d = disc();
  if (!d) return notReady();
  if (lba < 0 || count < 0 || lba + count > d->leadOut()) return kLbaOutOfRange;
  std::uint8_t raw[kSectorBytes];
  for (int i = 0; i < count; ++i) {
    if (d->trackAt(lba + i)->audio) return kIllegalModeForTrack;
    if (!d->read(lba + i, 1, raw)) return kUnrecoveredReadError;
    // The 2048 user bytes follow 12 bytes of sync and 4 of header, hence the offset of 16.
    std::memcpy(out + i * 2048, raw + 16, 2048);
  }
  return {};
}

}  // namespace cdromemu
