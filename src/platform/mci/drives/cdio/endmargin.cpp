#include "platform/mci/drives/cdio/endmargin.h"

#include <algorithm>

namespace rd::mci::cdio {

std::int64_t EndMargin::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

void EndMargin::reported() {
  std::lock_guard lock(mutex_);
  reported_ = true;
}

void EndMargin::handedOver(std::int64_t left) {
  std::lock_guard lock(mutex_);
  if (!reported_) return;
  reported_ = false;
  // Run dry, it may have needed any time: the margin at least doubles.
  std::int64_t need = std::clamp<std::int64_t>(frames_ - left, 0, frames_);
  // Twice what it took, before the drain: the next one may take longer.
  std::int64_t wanted = std::clamp(framesOf(kDrainMillis) + 2 * need, framesOf(kFloorMillis), framesOf(kMostMillis));
  if (wanted > frames_)
    frames_ = wanted;
  else
    frames_ -= (frames_ - wanted) / 4;
}

}  // namespace rd::mci::cdio
