// The thread's message queue: posted messages (thread-safe), the quit flag, and the
// messages Windows makes up when nothing is posted (WM_PAINT, WM_TIMER).
#pragma once

#include "platform/api/user.h"

namespace rd::user {

// Timers (timers.cpp): a due timer's WM_TIMER for the filter, taken out when `remove`.
bool takeTimerMessage(MSG& msg, HWND filter, bool remove);
void destroyTimersOf(HWND hwnd);

// Mouse input from the screen (input.cpp), at a point of `window`'s client area: taken
// from the queue, it goes to the window that has the capture then, if one has it.
void postMouse(HWND window, UINT msg, WPARAM keys, POINT at);

// Runs what fell due (tasks from other threads, clock alarms) and looks for a message.
bool nextMessage(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
// Blocks in the screen until something may have arrived.
void waitForMessages();

}  // namespace rd::user
