/*
 * One mutex guards the listener; the atomic flag mirrors whether one is set, so enabled() needs no
 * lock.
 */
#include "platform/base/trace.h"

#include <atomic>
#include <mutex>

namespace rd::trace {
namespace {
std::mutex mutex;
std::function<void(const std::string&)> listener;
std::atomic<bool> on{false};
}  // namespace

bool enabled() { return on.load(std::memory_order_relaxed); }

void event(const std::string& line) {
  std::lock_guard lock(mutex);
  // Runs with the mutex held, so a listener must not call event or setListener.
  if (listener) listener(line);
}

void setListener(std::function<void(const std::string&)> l) {
  std::lock_guard lock(mutex);
  listener = std::move(l);
  on = static_cast<bool>(listener);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace rd::trace
