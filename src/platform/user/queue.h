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

// Keyboard input from the screen (input.cpp), for the window that has the focus when it
// is taken from the queue; Shift and Alt as they were held, which GetKeyState tells from
// then on (keyboard.cpp).
struct KeyModifiers {
  bool shift = false;
  bool alt = false;
};
void postKey(UINT msg, WPARAM wParam, LPARAM lParam, KeyModifiers held);
void setKeyModifiers(KeyModifiers held);
// The key that types a character, and whether Shift is held for it; vk 0 for a character
// that has no key of its own on a US keyboard.
struct CharacterKey {
  UINT vk = 0;
  bool shift = false;
};
CharacterKey keyOfCharacter(char c);

// Runs what fell due (tasks from other threads, clock alarms) and looks for a message.
bool nextMessage(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
// Blocks in the screen until something may have arrived.
void waitForMessages();

}  // namespace rd::user
