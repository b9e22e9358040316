// What the user did, as a screen reports it. Each report becomes the messages Windows
// would queue; nothing here decides what the program does, and the controls decide what
// the mouse did to them (a press and a release over a button make its click). A report
// the user could not have made (a hidden, disabled or minimised window, a missing close
// box) is refused with the reason.
#pragma once

#include <optional>
#include <string>

#include "platform/api/types.h"

namespace rd::input {

struct Result {
  bool ok = true;
  std::string why;  // when refused
  explicit operator bool() const { return ok; }
};

// The left mouse button as it happened, at a point of the client area of the window
// under the mouse (pixels; it may lie outside, where the mouse left the window while it
// was held): pressed (`doubleClick`: a second press soon after the first), released, or
// moved while held. While a window has the capture, the messages go to it instead.
Result mouseDown(HWND window, POINT at, bool doubleClick = false);
Result mouseUp(HWND window, POINT at);
Result mouseMove(HWND window, POINT at);
// The user scrolled a list box, or a combo box's dropped list, to show `top` first.
Result scrollList(HWND control, int top);

// A whole click on a control, as assistive technology presses it: the press and the
// release above, at its middle (a combo box's closed box).
Result click(HWND control);
// Whether the user could reach the window now (shown, enabled, not minimised), or why
// not: the rule that most reports check first.
Result reachable(HWND window);

// A key pressed and let go on a top-level window, delivered to the window with the focus
// as a keyboard delivers it: WM_KEYDOWN, then WM_CHAR with the character it types (when it
// types one), then WM_KEYUP; with Alt held WM_SYSKEYDOWN, WM_SYSCHAR and WM_SYSKEYUP.
struct Keystroke {
  UINT vk = 0;     // 0: the key that types `typed` (on a US keyboard, Shift as it needs)
  char typed = 0;  // 0: the key types nothing (an arrow, F4)
  bool shift = false;
  bool alt = false;
};
Result press(HWND window, const Keystroke& stroke);
// A character that arrives without a key of its own, as an input method sends it:
// WM_CHAR alone, for the window with the focus when it is taken from the queue.
Result typedCharacter(HWND window, char c);
// The window manager activated a top-level window. A disabled one stays inactive, and
// its enabled popup (the modal dialog or message box that disabled it) is activated in
// its place, as Windows does; so do a press of the mouse on it and a close request.
Result activate(HWND window);
// The window's own close box (refused where it has none: no WS_SYSMENU).
Result closeBox(HWND window);
// The window manager asks a top-level window to close (its own close button, which it
// may draw whatever the window's styles, or any other close request): what Alt+F4 does,
// WM_SYSCOMMAND SC_CLOSE, with or without a close box.
Result closeRequest(HWND window);
Result minimizeBox(HWND window);
// The window manager moved or sized a top-level window (the user dragged it, or the
// manager placed it): its rectangle on the screen is now `rect`. The window is told as
// Windows' own move loop tells it (WM_WINDOWPOSCHANGING, which may still change the
// place, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE), whether or not the user could reach it.
Result placed(HWND window, RECT rect);
Result taskbarClick(HWND window);
// A notification area now shows the window's tray icon: a window the program hid while
// none did, and which stands minimised in the task bar in its place, is hidden now.
Result trayIconSeen(HWND window);
Result systemMenuChoice(HWND window, UINT command);
// The system menu asked for: the window runs it as a popup menu, whose choice then
// arrives as WM_SYSCOMMAND. With the mouse (a right click on the window) it opens at
// `at` on the screen (SC_MOUSEMENU), from the keyboard (Alt+Space) below the caption.
Result openSystemMenu(HWND window, std::optional<POINT> at = std::nullopt);
Result menuChoice(UINT command);  // 0 dismisses the open popup menu

// A button clicked from outside its window (the desktop's media keys and controls): as
// BM_CLICK, whether the window shows, is minimised or hidden in the tray; refused while
// the button or its window is disabled (a dialog runs over it).
Result remoteClick(HWND button);

}  // namespace rd::input
