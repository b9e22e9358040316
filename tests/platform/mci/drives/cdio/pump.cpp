#include "pump.h"

#include "platform/base/mainthread.h"

namespace cdiotest {

Pump::Pump(bool manual) {
  if (manual) {
    auto clock = std::make_unique<rd::ManualClock>();
    manual_ = clock.get();
    rd::setClock(std::move(clock));
  } else {
    rd::setClock(std::make_unique<rd::SystemClock>());
  }
  rd::mainthread::setWaker([this] {
    std::lock_guard lock(mutex_);
    wake_ = true;
    woken_.notify_all();
  });
}

Pump::~Pump() {
  rd::mainthread::setWaker(nullptr);
  rd::mainthread::runPending();
}

void Pump::runPosted() { rd::mainthread::runPending(); }

bool Pump::until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return run(done, limit, true);
}

bool Pump::untilPosted(std::chrono::milliseconds limit) {
  return run([] { return rd::mainthread::hasPending(); }, limit, false);
}

bool Pump::run(const std::function<bool()>& done, std::chrono::milliseconds limit, bool runTasks) {
  using Steady = std::chrono::steady_clock;
  auto deadline = Steady::now() + limit;
  for (;;) {
    if (runTasks) rd::mainthread::runPending();
    if (done()) return true;
    if (manual_) {
      if (auto next = manual_->nextAlarm()) {
        {
          std::lock_guard lock(mutex_);
          wake_ = false;
        }
        manual_->stepTowards(*next);
        deadline = Steady::now() + limit;  // time moved: the play is alive
        // The playback thread the alarm woke goes on until it waits for its next alarm or
        // ends, and says so either way: only then is what it wrote whole.
        std::unique_lock lock(mutex_);
        woken_.wait_until(lock, deadline, [this] { return wake_; });
        wake_ = false;
        continue;
      }
    }
    std::unique_lock lock(mutex_);
    // On the system clock the predicate may turn on the passing time alone: look again soon.
    auto until = manual_ ? deadline : std::min(deadline, Steady::now() + std::chrono::milliseconds(5));
    woken_.wait_until(lock, until, [this] { return wake_; });
    wake_ = false;
    lock.unlock();
    if (Steady::now() >= deadline) {
      if (runTasks) rd::mainthread::runPending();
      return done();
    }
  }
}

rd::mci::CdDrive::EndReport Pump::recorder(const std::shared_ptr<rd::mci::CdDrive>& drive) {
  std::weak_ptr<rd::mci::CdDrive> weak = drive;
  return [this, weak, releases = drive != nullptr](rd::mci::PlayEnd how) {
    ends.push_back(how);
    if (std::this_thread::get_id() != ui_) allOnUiThread = false;
    if (auto d = weak.lock(); releases && d) d->release();
  };
}

}  // namespace cdiotest
