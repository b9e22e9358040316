/*
 * A locked queue collects tasks and runPending drains it in posting order, while the installed
 * waker tells a waiting loop to look.
 */
#include "platform/base/mainthread.h"

#include <deque>
#include <mutex>

namespace rd::mainthread {
namespace {
std::mutex mutex;
std::deque<std::function<void()>> tasks;
std::function<void()> waker;
}  // namespace

void post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  wake();
}

bool runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    // Swapping the queue out lets the tasks run unlocked, so one may post again; what it posts
    // waits for the next call.
    batch.swap(tasks);
  }
  for (auto& task : batch) task();
  return !batch.empty();
}

bool hasPending() {
  std::lock_guard lock(mutex);
  return !tasks.empty();
}

void setWaker(std::function<void()> w) {
  std::lock_guard lock(mutex);
  waker = std::move(w);
}

void wake() {
  std::function<void()> w;
  {
    std::lock_guard lock(mutex);
    w = waker;
  }
  if (w) w();
}

}  // namespace rd::mainthread
