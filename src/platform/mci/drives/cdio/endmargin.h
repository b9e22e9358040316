// With a sink that buffers, how much of a play is still to be heard when its end is
// reported: time for the next play of a chain to take over before the sound runs out, and
// little enough that the display moves with the sound. It starts at a small floor, grows at
// once after a hand-over that came close to running dry, and comes back slowly after calm
// ones, so that a loaded machine stays gapless at the price of an earlier display change.
// Shared by the plays of one drive; any thread.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/audio/pcm.h"
#include "platform/base/clock.h"

namespace rd::mci::cdio {

class EndMargin {
 public:
  static constexpr Millis kFloorMillis = 25;
  static constexpr Millis kMostMillis = 500;
  // The sinks begin their last drain, which no play can continue, this close to the end:
  // a hand-over must be done by then.
  static constexpr Millis kDrainMillis = 10;

  static constexpr std::int64_t framesOf(Millis millis) { return millis * audio::kSampleRate / 1000; }

  // Sample frames still to be heard at which the end is reported.
  std::int64_t frames() const;
  // A play reports its end.
  void reported();
  // The play after it writes its first samples with `left` frames of the one before still
  // to be heard: what they fall short of the margin is what the hand-over took, the
  // reporting thread's late wake included. Without a report before it, nothing is learned.
  void handedOver(std::int64_t left);

 private:
  mutable std::mutex mutex_;
  std::int64_t frames_ = framesOf(kFloorMillis);
  bool reported_ = false;
};

}  // namespace rd::mci::cdio
