// How the playback thread keeps time with sinks that take samples at once (a WAV file,
// null): it waits until the platform clock reaches the time of its next chunk. On the
// system clock it sleeps; on a manual clock it sets an alarm and waits for the test's
// advance to fire it, so a test plays a minute of music without waiting for one.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/clock.h"

namespace rd::mci::cdio {

class Pacer {
 public:
  // `known` is a time the clock has reached already (the start of the play).
  Pacer(Clock& clock, Millis known);
  ~Pacer();
  Pacer(const Pacer&) = delete;
  Pacer& operator=(const Pacer&) = delete;

  // Playback thread: returns true when the clock shows `at`, false when cancel() came first.
  bool waitUntil(Millis at);
  // Any thread: ends a wait and every later one.
  void cancel();

 private:
  struct Signal {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    Millis reached = 0;  // the latest alarm time that has fired
  };

  Clock& clock_;
  bool manual_;
  Millis known_;
  std::shared_ptr<Signal> signal_ = std::make_shared<Signal>();
};

}  // namespace rd::mci::cdio
