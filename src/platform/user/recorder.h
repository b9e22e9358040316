// The message recorder, for tests that pin the order in which the window layer does
// things: each message sent (SendMessageA), taken from the queue (GetMessageA, or
// PeekMessageA with PM_REMOVE), or handed to default processing (DefWindowProcA, and
// DefDlgProcA once the dialog procedure declined it), in the order it happened, on the
// UI thread. Off unless a test starts it; while off each hook costs the test of one flag.
#pragma once

#include <vector>

#include "platform/api/user.h"

namespace rd::user::recorder {

enum class Way { Sent, Posted /* taken from the queue */, DefWindow, DefDialog };

struct Entry {
  Way way;
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Entry&) const = default;
};

// Forgets what was kept and records from now on.
void start();
// Ends the recording and hands over what it kept.
std::vector<Entry> stop();

namespace detail {
extern bool on;
void add(const Entry& entry);
}  // namespace detail

inline void note(Way way, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (detail::on) detail::add(Entry{way, hwnd, message, wParam, lParam});
}

}  // namespace rd::user::recorder
