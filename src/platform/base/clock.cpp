/*
 * Alarms sit in two maps under one mutex: one ordered by time and then id, which yields the next
 * to fire, and one from id to time, which lets cancel rebuild the ordered key. Firing takes out a
 * single alarm and runs it unlocked. Real time fires alarms through fireDue, manual time through
 * repeated stepTowards calls.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <vector>

namespace rd {

Clock::AlarmId Clock::schedule(Millis at, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  AlarmId id = nextId_++;
  alarms_.emplace(std::make_pair(at, id), std::move(action));
  times_.emplace(id, at);
  return id;
}

void Clock::cancel(AlarmId id) {
  std::lock_guard lock(mutex_);
  auto it = times_.find(id);
  // An alarm that has fired or was cancelled has no entry, so a late cancel does nothing.
  if (it == times_.end()) return;
  alarms_.erase({it->second, id});
  times_.erase(it);
}

std::optional<Millis> Clock::nextAlarm() const {
  std::lock_guard lock(mutex_);
  if (alarms_.empty()) return std::nullopt;
  return alarms_.begin()->first.first;
}

std::optional<Millis> Clock::fireNextUpTo(Millis limit) {
  std::function<void()> action;
  Millis at = 0;
  {
    std::lock_guard lock(mutex_);
    if (alarms_.empty() || alarms_.begin()->first.first > limit) return std::nullopt;
    auto it = alarms_.begin();
    at = it->first.first;
    action = std::move(it->second);
    times_.erase(it->first.second);
    alarms_.erase(it);
  }
  action();  // outside the lock: an action may schedule or cancel alarms
  return at;
}

void Clock::fireDue() {
  // now() is read again on each pass, so alarms that come due while earlier actions run fire in
  // the same call.
  while (fireNextUpTo(now())) {
  }
}

SystemClock::SystemClock()
    : originNs_(std::chrono::steady_clock::now().time_since_epoch().count()) {}

Millis SystemClock::now() const {
  auto ns = std::chrono::steady_clock::now().time_since_epoch().count() - originNs_;
  return ns / 1000000;
}

bool ManualClock::stepTowards(Millis target) {
  auto next = nextAlarm();
  if (!next || *next > target) {
    if (target > now_) now_ = target;
    return false;
  }
  // An overdue alarm, say at 50 when time stands at 80, fires without moving time back.
  if (*next > now_) now_ = *next;
  fireNextUpTo(now_);
  return true;
}

namespace {
std::unique_ptr<Clock>& clockSlot() {
  static std::unique_ptr<Clock> slot = std::make_unique<SystemClock>();
  return slot;
}
}  // namespace

Clock& clock() { return *clockSlot(); }
void setClock(std::unique_ptr<Clock> c) { clockSlot() = std::move(c); }

}  // namespace rd
