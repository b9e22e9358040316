// The reports of rd::input: each is checked against what the user could reach, then
// becomes the messages Windows would queue for it. A whole click is made of the mouse
// reports, at a point inside the control.
#include "platform/user/input.h"

#include <optional>

#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/linelist.h"
#include "platform/user/queue.h"

namespace rd::input {
namespace {

using rd::user::Window;
using rd::user::find;

Result refused(std::string why) { return Result{false, std::move(why)}; }

Result canReach(HWND hwnd, bool evenMinimised = false) {
  std::string why;
  if (!rd::user::reachable(hwnd, &why, evenMinimised)) return refused(why);
  return {};
}

// The user reached for a window that a modal dialog or message box disabled: that popup
// comes forward instead (nothing happens for a control disabled in an enabled window).
void activatePopupOf(HWND window) {
  HWND top = rd::user::topLevelOf(window);
  Window* t = find(top);
  if (!t || t->enabled() || !t->visible()) return;
  if (HWND popup = rd::user::enabledPopupOf(top); popup && rd::user::reachable(popup)) rd::user::activate(popup);
}

// canReach, and the disabled window's popup activated when it stands in the way.
Result canReachOrPopup(HWND hwnd, bool evenMinimised = false) {
  Result r = canReach(hwnd, evenMinimised);
  if (!r) activatePopupOf(hwnd);
  return r;
}

// The mouse goes down on a control: the ancestors hear of it, its window comes forward.
void pressOn(HWND control, POINT at) {
  Window* w = find(control);
  HWND top = rd::user::topLevelOf(control);
  if (top != GetActiveWindow()) rd::user::activate(top);
  if (w && w->isChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && w->parent)
    SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), rd::user::lParamOf(at));
}

// A release or a move of the held button: the window that has the capture takes it,
// wherever the mouse is; without one, the window under the mouse must be reachable.
Result held(HWND window) {
  if (!find(window)) return refused("no such window");
  if (GetCapture()) return {};
  return canReach(window);
}

// Where a whole click lands on a control: its middle, or the middle of a combo box's
// closed box.
POINT clickPoint(const Window& w) {
  int height = w.className == WC_COMBOBOX ? rd::user::comboBoxHeight(w.handle) : w.client.cy;
  return POINT{w.client.cx / 2, height / 2};
}

}  // namespace

Result mouseDown(HWND window, POINT at, bool doubleClick) {
  if (Result r = canReachOrPopup(window); !r) return r;
  pressOn(window, at);
  rd::user::postMouse(window, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
  return {};
}

Result mouseUp(HWND window, POINT at) {
  if (Result r = held(window); !r) return r;
  rd::user::postMouse(window, WM_LBUTTONUP, 0, at);
  return {};
}

Result mouseMove(HWND window, POINT at) {
  if (Result r = held(window); !r) return r;
  rd::user::postMouse(window, WM_MOUSEMOVE, MK_LBUTTON, at);
  return {};
}

Result scrollList(HWND control, int top) {
  if (Result r = canReach(control); !r) return r;
  if (!rd::user::stateOf<rd::user::LineListState>(control)) return refused("not a list");
  if (top < 0 || top > 0xFFFF) return refused("no such line");
  PostMessageA(control, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(top)), 0);
  return {};
}

Result click(HWND control) {
  if (Result r = canReach(control); !r) return r;
  POINT at = clickPoint(*find(control));
  if (Result r = mouseDown(control, at); !r) return r;
  return mouseUp(control, at);
}

Result reachable(HWND window) { return canReach(window); }

Result press(HWND window, const Keystroke& given) {
  if (Result r = canReach(window); !r) return r;
  Keystroke stroke = given;
  if (!stroke.vk && stroke.typed) {
    rd::user::CharacterKey k = rd::user::keyOfCharacter(stroke.typed);
    stroke.vk = k.vk;
    stroke.shift = stroke.shift || k.shift;
  }
  rd::user::KeyModifiers held{stroke.shift, stroke.alt};
  // A repeat count of one; with Alt the context bit; a release has the previous state and
  // transition bits set.
  LPARAM context = 1 | (stroke.alt ? LPARAM{1} << 29 : 0);
  LPARAM release = context | (LPARAM{3} << 30);
  rd::user::postKey(stroke.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, stroke.vk, context, held);
  if (stroke.typed)
    rd::user::postKey(stroke.alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(stroke.typed), context, held);
  rd::user::postKey(stroke.alt ? WM_SYSKEYUP : WM_KEYUP, stroke.vk, release, held);
  return {};
}

Result typedCharacter(HWND window, char c) {
  if (Result r = canReach(window); !r) return r;
  PostMessageA(rd::user::kKeyboard, WM_CHAR, static_cast<unsigned char>(c), 0);
  return {};
}

Result activate(HWND window) {
  if (Result r = canReachOrPopup(window); !r) return r;
  if (find(window)->isChild()) return refused("a control is not activated by itself");
  if (GetActiveWindow() != window) rd::user::activate(window);
  return {};
}

Result closeBox(HWND window) {
  if (Result r = canReach(window); !r) return r;
  Window* w = find(window);
  if (!(w->style & WS_SYSMENU)) return refused(rd::user::windowName(window) + " has no close box");
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return {};
}

Result closeRequest(HWND window) {
  if (Result r = canReachOrPopup(window, true); !r) return r;
  if (find(window)->isChild()) return refused("a control is not closed by the window manager");
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return {};
}

Result minimizeBox(HWND window) {
  if (Result r = canReach(window); !r) return r;
  Window* w = find(window);
  if (!(w->style & WS_MINIMIZEBOX)) return refused(rd::user::windowName(window) + " has no minimise box");
  PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  return {};
}

Result placed(HWND window, RECT rect) {
  Window* w = find(window);
  if (!w) return refused("no such window");
  if (w->isChild()) return refused("a control is not placed by the window manager");
  rd::user::moveWindow(window, rect, nullptr, SWP_NOZORDER | SWP_NOACTIVATE);
  return {};
}

Result taskbarClick(HWND window) {
  Window* w = find(window);
  if (w && !w->visible()) return refused(rd::user::windowName(window) + " has no taskbar button (hidden)");
  if (Result r = canReach(window, true); !r) return r;
  PostMessageA(window, WM_SYSCOMMAND, w->minimized ? SC_RESTORE : SC_MINIMIZE, 0);
  return {};
}

Result trayIconSeen(HWND window) {
  Window* w = find(window);
  if (!w || !w->minimizedForTray) return refused(rd::user::windowName(window) + " was not hidden to the tray");
  if (rd::trace::enabled()) rd::trace::event("show " + rd::user::windowName(window) + " hidden: its tray icon is shown");
  rd::user::showWindow(window, SW_HIDE);
  return {};
}

Result systemMenuChoice(HWND window, UINT command) {
  if (Result r = canReach(window, true); !r) return r;
  HMENU menu = rd::user::systemMenuOf(window, true);
  rd::user::setSystemMenuStates(menu);  // it opens before the user chooses
  for (const auto& item : rd::user::menuItems(menu)) {
    if (item.separator || item.id != command) continue;
    if (item.grayed) return refused("system menu item " + std::to_string(command) + " is greyed");
    PostMessageA(window, WM_SYSCOMMAND, command, 0);
    return {};
  }
  return refused("the system menu has no item " + std::to_string(command));
}

Result openSystemMenu(HWND window, std::optional<POINT> at) {
  if (Result r = canReachOrPopup(window); !r) return r;
  Window* w = find(window);
  if (!(w->style & WS_SYSMENU)) return refused(rd::user::windowName(window) + " has no system menu");
  if (at) PostMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU, rd::user::lParamOf(*at));
  else PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  return {};
}

Result menuChoice(UINT command) {
  std::string why;
  if (!rd::user::chooseMenuItem(command, &why)) return refused(why);
  return {};
}

}  // namespace rd::input
