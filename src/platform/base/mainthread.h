// Work handed to the user-interface thread from other threads (the playback thread's end
// report), and the wake-up of the message loop when such work or a posted message arrives.
#pragma once

#include <functional>

namespace rd::mainthread {

// Any thread: queue a task for the UI thread and wake its loop.
void post(std::function<void()> task);
// UI thread: run the tasks queued so far; true when there were any.
bool runPending();
bool hasPending();

// The screen installs how a waiting loop is woken; any thread may call wake().
void setWaker(std::function<void()> waker);
void wake();

}  // namespace rd::mainthread
