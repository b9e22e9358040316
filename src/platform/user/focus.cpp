// The keyboard focus: one window of the thread. A window takes it only while it and every
// window it lies in are enabled: a window whose top-level window a modal dialog disabled
// gets none, whichever path asks (the program, activation, the dialog keyboard, a click),
// and the focus stays where it was.
#include "platform/user/internal.h"

namespace {
HWND focusWindow = nullptr;

bool canTakeFocus(const rd::user::Window* w) {
  for (; w; w = w->isChild() ? rd::user::find(w->parent) : nullptr)
    if (!w->enabled()) return false;
  return true;
}
}  // namespace

// A destroyed window's handle no longer resolves, so it reads as no focus.
HWND GetFocus() { return rd::user::find(focusWindow) ? focusWindow : nullptr; }

HWND SetFocus(HWND hwnd) {
  using namespace rd::user;
  HWND old = GetFocus();
  if (hwnd && !find(hwnd)) return nullptr;
  if (hwnd == old) return old;
  if (hwnd) {
    if (!canTakeFocus(find(hwnd))) return nullptr;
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
