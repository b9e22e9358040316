// The UI thread's side of plays in a test. It runs what the playback thread posts and, on
// the manual clock, moves time on to each alarm as soon as one is set, so that a play
// runs as fast as it is read; it never sleeps, it waits for the playback thread's wake-up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/mci/drive.h"

namespace cdiotest {

class Pump {
 public:
  // `manual`: install a ManualClock (else the system clock).
  explicit Pump(bool manual = true);
  ~Pump();
  Pump(const Pump&) = delete;
  Pump& operator=(const Pump&) = delete;

  rd::ManualClock* clock() const { return manual_; }

  // Runs until `done` holds. False when it does not: on the manual clock when the playback
  // thread has gone quiet for `limit`, on the system clock after `limit`. On the manual
  // clock every alarm is taken to be a playback thread's: after each step `done` is asked
  // only once that thread waits again or ends.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Runs until the playback thread has posted something, and leaves it unrun: a report
  // still on its way to the UI thread.
  bool untilPosted(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Runs what was posted so far, without moving the clock.
  void runPosted();

  // End reports of plays, in order, and whether each came on this (the UI) thread. With a
  // drive, the recorder stands in for the device: it releases the play that reported.
  rd::mci::CdDrive::EndReport recorder(const std::shared_ptr<rd::mci::CdDrive>& drive = nullptr);
  std::vector<rd::mci::PlayEnd> ends;
  bool allOnUiThread = true;

 private:
  bool run(const std::function<bool()>& done, std::chrono::milliseconds limit, bool runTasks);

  rd::ManualClock* manual_ = nullptr;
  std::thread::id ui_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

}  // namespace cdiotest
