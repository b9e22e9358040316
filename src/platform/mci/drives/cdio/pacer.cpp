#include "platform/mci/drives/cdio/pacer.h"

#include <chrono>

#include "platform/base/mainthread.h"

namespace rd::mci::cdio {

Pacer::Pacer(Clock& clock, Millis known) : clock_(clock), manual_(clock.isManual()), known_(known) {
  signal_->reached = known;
}

Pacer::~Pacer() { cancel(); }

bool Pacer::waitUntil(Millis at) {
  if (at <= known_) {
    std::lock_guard lock(signal_->mutex);
    return !signal_->cancelled;
  }
  if (manual_) {
    // A manual clock is read and moved on the UI thread only: its alarm tells this thread.
    std::weak_ptr<Signal> weak = signal_;
    Clock::AlarmId alarm = clock_.schedule(at, [weak, at] {
      auto signal = weak.lock();
      if (!signal) return;
      std::lock_guard lock(signal->mutex);
      if (at > signal->reached) signal->reached = at;
      signal->changed.notify_all();
    });
    // The loop may be asleep until an earlier deadline: it must see the new alarm.
    mainthread::wake();
    std::unique_lock lock(signal_->mutex);
    signal_->changed.wait(lock, [&] { return signal_->cancelled || signal_->reached >= at; });
    bool ok = !signal_->cancelled;
    lock.unlock();
    if (!ok) clock_.cancel(alarm);
    if (ok) known_ = at;
    return ok;
  }
  std::unique_lock lock(signal_->mutex);
  for (;;) {
    if (signal_->cancelled) return false;
    Millis now = clock_.now();
    if (now >= at) break;
    signal_->changed.wait_for(lock, std::chrono::milliseconds(at - now));
  }
  known_ = at;
  return true;
}

void Pacer::cancel() {
  std::lock_guard lock(signal_->mutex);
  signal_->cancelled = true;
  signal_->changed.notify_all();
}

}  // namespace rd::mci::cdio
