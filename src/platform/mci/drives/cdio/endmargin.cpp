#include "platform/mci/drives/cdio/endmargin.h"

#include <algorithm>

namespace rd::mci::cdio {

std::int64_t EndMargin::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

void EndMargin::reported(std::int64_t left) {
  std::lock_guard lock(mutex_);
  reported_ = std::max<std::int64_t>(0, left);
}

void EndMargin::handedOver(std::int64_t left) {
  std::lock_guard lock(mutex_);
  if (!reported_) return;
  std::int64_t need = std::max<std::int64_t>(0, *reported_ - left);
  // Run dry, it may have needed any time: at least twice what it had.
  if (left <= 0) need = std::max(need, frames_);
  reported_.reset();
  // Twice what it took, before the drain: the next one may take longer.
  std::int64_t wanted = std::clamp(framesOf(kDrainMillis) + 2 * need, framesOf(kFloorMillis), framesOf(kMostMillis));
  if (wanted > frames_)
    frames_ = wanted;
  else
    frames_ -= (frames_ - wanted) / 4;
}

}  // namespace rd::mci::cdio
