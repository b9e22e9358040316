#include "platform/audio/gatheringsink.h"

#include <utility>

namespace rd::audio {

bool GatheringSink::write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
                          std::string& error) {
  if (!failure_.empty()) {
    error = std::exchange(failure_, {});
    return false;
  }
  if (cancel) return true;
  if (held_.size() + size > kGatherBytes && !handOver(cancel, error)) return false;
  if (held_.size() + size <= kGatherBytes && inner_->queuedFrames() >= kPlentyFrames) {
    held_.insert(held_.end(), data, data + size);
    heldCancel_ = &cancel;
    return true;
  }
  return handOver(cancel, error) && inner_->write(data, size, cancel, error);
}

std::int64_t GatheringSink::queuedFrames() {
  std::int64_t queued = inner_->queuedFrames();
  // A writer that looks but does not write (it reads on, or waits for the end) would leave
  // the sink to run dry: what is held goes once it runs low.
  if (!held_.empty() && queued < kPlentyFrames) {
    keepFailure(*heldCancel_);
    queued = inner_->queuedFrames();
  }
  return queued + static_cast<std::int64_t>(held_.size() / kBytesPerFrame);
}

void GatheringSink::rest(int millis, const std::atomic<bool>& cancel) {
  // Handing over may wait for room, and the caller's `millis` was reckoned before that: it
  // looks at the stream again rather than rest too long.
  if (!held_.empty()) {
    keepFailure(cancel);
    return;
  }
  inner_->rest(millis, cancel);
}

void GatheringSink::drain(const std::atomic<bool>& cancel) {
  keepFailure(cancel);
  inner_->drain(cancel);
}

void GatheringSink::discard() {
  held_.clear();
  inner_->discard();
}

bool GatheringSink::handOver(const std::atomic<bool>& cancel, std::string& error) {
  if (held_.empty()) return true;
  // Cancelled part way, the rest goes as a cancelled write's would.
  bool ok = inner_->write(held_.data(), held_.size(), cancel, error);
  held_.clear();
  return ok;
}

void GatheringSink::keepFailure(const std::atomic<bool>& cancel) {
  std::string error;
  if (!handOver(cancel, error) && failure_.empty()) failure_ = std::move(error);
}

}  // namespace rd::audio
