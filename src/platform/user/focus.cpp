// The keyboard focus: one window of the thread.
#include "platform/user/internal.h"

namespace {
HWND focusWindow = nullptr;
}

HWND GetFocus() { return rd::user::find(focusWindow) ? focusWindow : nullptr; }

HWND SetFocus(HWND hwnd) {
  using namespace rd::user;
  HWND old = GetFocus();
  if (hwnd && !find(hwnd)) return nullptr;
  if (hwnd == old) return old;
  if (hwnd) {
    Window* w = find(hwnd);
    if (!w->enabled()) return nullptr;
    HWND top = topLevelOf(hwnd);
    if (Window* t = find(top)) t->lastFocus = hwnd;
  }
  focusWindow = hwnd;
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && GetFocus() == hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  if (old) tellScreen(old, rd::Change::Focus);
  if (hwnd) tellScreen(hwnd, rd::Change::Focus);
  return old;
}
