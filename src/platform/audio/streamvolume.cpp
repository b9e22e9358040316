#include "platform/audio/streamvolume.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace rd::audio::streamvolume {
namespace {

// The value lives in atomics, so that a report made under the sink's own lock takes no lock
// that set() holds while it calls into the sink.
std::atomic<bool> known{false};
std::atomic<double> level{1.0};

std::mutex sourceLock;
Source* source = nullptr;  // guarded by sourceLock

std::mutex listenerLock;
std::function<void()> listener;  // guarded by listenerLock

}  // namespace

void attach(Source* s) {
  std::lock_guard<std::mutex> hold(sourceLock);
  source = s;
}

void detach(Source* s) {
  {
    std::lock_guard<std::mutex> hold(sourceLock);
    if (source != s) return;
    source = nullptr;
  }
  report(std::nullopt);
}

void report(std::optional<double> volume) {
  bool was = known.load();
  double before = level.load();
  if (volume) level = *volume;
  known = volume.has_value();
  if (was == volume.has_value() && (!volume || before == *volume)) return;
  std::lock_guard<std::mutex> hold(listenerLock);
  if (listener) listener();
}

std::optional<double> current() {
  if (!known) return std::nullopt;
  return level.load();
}

bool set(double linear) {
  if (std::isnan(linear)) return false;
  std::lock_guard<std::mutex> hold(sourceLock);
  if (!source || !known) return false;
  source->setVolume(std::clamp(linear, 0.0, 1.0));
  return true;
}

void setListener(std::function<void()> l) {
  std::lock_guard<std::mutex> hold(listenerLock);
  listener = std::move(l);
}

}  // namespace rd::audio::streamvolume
