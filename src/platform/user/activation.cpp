// The active window: the top-level window the user works in, told by WM_ACTIVATE, and the
// one that follows it when it goes.
#include "platform/user/internal.h"

namespace rd::user {
namespace {

HWND activeWindow = nullptr;

}  // namespace

// The owner comes first, so closing an owned window leads back to the one it belongs to. This
// needs `gone` to be still known to find(); otherwise the search from the end of the top-level
// list decides.
HWND successorOf(HWND gone) {
  Window* w = find(gone);
  if (w && w->owner && reachable(w->owner)) return w->owner;
  auto tops = topLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (*it != gone && reachable(*it)) return *it;
  return nullptr;
}

// The old window hears of the change while it is still the active one, the new window once it has
// become so. A null or unknown `hwnd` just deactivates the old window.
void activate(HWND hwnd) {
  if (hwnd == activeWindow) return;
  HWND old = activeWindow;
  if (Window* o = find(old)) {
    // The focus is noted before WM_ACTIVATE goes out, since the handler may move it.
    HWND focus = GetFocus();
    if (focus && IsChild(old, focus)) o->lastFocus = focus;
    SendMessageA(old, WM_ACTIVATE, 0 /*WA_INACTIVE*/, reinterpret_cast<LPARAM>(hwnd));
  }
  activeWindow = hwnd;
  Window* w = find(hwnd);
  if (!w) return;
  SendMessageA(hwnd, WM_ACTIVATE, 1 /*WA_ACTIVE*/, reinterpret_cast<LPARAM>(old));
  if (w->lastFocus && IsChild(hwnd, w->lastFocus) && reachable(w->lastFocus)) SetFocus(w->lastFocus);
}

bool isActive(HWND hwnd) { return hwnd && hwnd == activeWindow; }

// Follows a chain of owned windows: if `hwnd` owns a visible but disabled A, and A owns an enabled
// B, the first round finds A and the second returns B. The depth limit ends the walk even if
// owners form a circle.
HWND enabledPopupOf(HWND hwnd) {
  HWND owner = hwnd;
  for (int depth = 0; owner && depth < 16; ++depth) {
    HWND enabled = nullptr, disabled = nullptr;
    for (HWND top : topLevelWindows())
      if (Window* t = find(top); t && t->owner == owner && t->visible()) (t->enabled() ? enabled : disabled) = top;
    if (enabled) return enabled;
    owner = disabled;
  }
  return nullptr;
}

void forgetActive(HWND hwnd) {
  if (activeWindow == hwnd) activeWindow = nullptr;
}

}  // namespace rd::user

using namespace rd::user;

HWND GetActiveWindow() { return find(activeWindow) ? activeWindow : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  Window* w = find(hwnd);
  if (w && !w->isChild()) activate(hwnd);
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!find(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
