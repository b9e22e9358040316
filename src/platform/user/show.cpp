// Showing, hiding and minimising windows, and enabling them.
#include "platform/base/trace.h"
#include "platform/user/internal.h"

namespace rd::user {
namespace {

// The command's value is the index, so the order must follow the SW_ constants: 5 gives SW_SHOW,
// and anything outside 0 to 10 gives SW_?.
const char* showName(int cmd) {
  static const char* names[] = {"SW_HIDE",     "SW_SHOWNORMAL",      "SW_SHOWMINIMIZED", "SW_SHOWMAXIMIZED",
                                "SW_SHOWNOACTIVATE", "SW_SHOW",      "SW_MINIMIZE",      "SW_SHOWMINNOACTIVE",
                                "SW_SHOWNA",   "SW_RESTORE",         "SW_SHOWDEFAULT"};
  return cmd >= 0 && cmd <= 10 ? names[cmd] : "SW_?";
}

}  // namespace

BOOL showWindow(HWND hwnd, int cmd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  bool wasVisible = w->visible();
  bool wasMinimized = w->minimized;
  bool activates = false;
  switch (cmd) {
    case SW_HIDE:
      w->style &= ~WS_VISIBLE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      w->style |= WS_VISIBLE;
      w->minimized = true;
      break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      w->style |= WS_VISIBLE;
      break;
    case SW_SHOW:
      w->style |= WS_VISIBLE;
      activates = true;
      break;
    default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT, SW_SHOWMAXIMIZED
      w->style |= WS_VISIBLE;
      w->minimized = false;
      activates = true;
      break;
  }
  if (w->minimized != wasMinimized) {
    // A minimised window keeps the classic iconic client area around its icon.
    if (w->minimized)
      w->client = SIZE{GetSystemMetrics(SM_CXICON) + 4, GetSystemMetrics(SM_CYICON) + 4};
    else
      setClientFromRect(*w);
  }
  bool visibleNow = w->visible();
  if (visibleNow != wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, visibleNow ? TRUE : FALSE, 0);
  if ((w = find(hwnd)) == nullptr) return wasVisible;
  if (!visibleNow || !w->minimized) w->minimizedForTray = false;
  if (visibleNow != wasVisible || w->minimized != wasMinimized) {
    tellScreen(hwnd, Change::Shown);
    if (visibleNow) invalidate(hwnd, true);
  }
  if (!w->isChild()) {
    if (activates && !w->minimized && w->enabled()) {
      activate(hwnd);
    } else if (isActive(hwnd) && (!visibleNow || w->minimized)) {
      // With no window to take it (a modal dialog's owner is still disabled as it hides),
      // the activation stays, for the dialog's end to hand it back to the owner.
      if (HWND next = successorOf(hwnd)) activate(next);
    }
  } else if (!visibleNow && GetFocus() && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) {
    SetFocus(nullptr);
  }
  return wasVisible ? TRUE : FALSE;
}

}  // namespace rd::user

using namespace rd::user;

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (rd::trace::enabled()) rd::trace::event("show " + windowName(hwnd) + " " + showName(cmd));
  // Hidden to a tray that nothing shows, the window would be lost to the user: it stays
  // in the task bar, minimised, until a notification area shows its icon.
  if (cmd == SW_HIDE && !w->isChild() && w->visible() && rd::screen().trayIconUnseen(hwnd)) {
    if (rd::trace::enabled()) rd::trace::event("show " + windowName(hwnd) + " minimised: no notification area shows its icon");
    showWindow(hwnd, SW_MINIMIZE);
    if ((w = find(hwnd)) != nullptr && w->visible() && w->minimized) w->minimizedForTray = true;
    return TRUE;
  }
  return showWindow(hwnd, cmd);
}

BOOL IsWindowVisible(HWND hwnd) {
  // A child is visible only if all its ancestors are; the walk ends after the top-level window.
  for (Window* w = find(hwnd); w; w = w->isChild() ? find(w->parent) : nullptr)
    if (!w->visible()) return FALSE;
  return find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->enabled() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = w->enabled() ? FALSE : TRUE;
  if (enable == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    releaseCaptureWithin(hwnd);
    if ((w = find(hwnd)) == nullptr) return wasDisabled;
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
      if (!w->isChild()) w->lastFocus = focus;
      SetFocus(nullptr);
    }
  }
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  tellScreen(hwnd, rd::Change::Enabled);
  invalidate(hwnd, true);
  return wasDisabled;
}
