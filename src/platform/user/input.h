// What the user did, as a screen reports it. Each report becomes the messages Windows
// would queue; nothing here decides what the program does. A report the user could not
// have made (a hidden or disabled window, a missing close box) is refused with the reason.
#pragma once

#include <string>

#include "platform/api/types.h"

namespace rd::input {

struct Result {
  bool ok = true;
  std::string why;  // when refused
  explicit operator bool() const { return ok; }
};

Result click(HWND control);
Result clickLine(HWND list, int line, bool doubleClick);
// The second click of a double click, after clickLine reported the first.
Result secondClick(HWND list, int line);
Result pickEntry(HWND combo, int index);
Result typeText(HWND edit, const std::string& text);  // focus, select all, then each character
// A key on a top-level window: VK_RETURN, VK_ESCAPE, VK_TAB, VK_F1, or Alt + a letter.
Result key(HWND window, UINT vk, bool shift = false);
Result altKey(HWND window, char letter);
Result character(HWND window, char c);
// The window manager activated a top-level window.
Result activate(HWND window);
Result closeBox(HWND window);
Result minimizeBox(HWND window);
Result taskbarClick(HWND window);
Result systemMenuChoice(HWND window, UINT command);
// The system menu asked for (a right click on the window, Alt+Space): the window runs it
// as a popup menu, whose choice then arrives as WM_SYSCOMMAND.
Result openSystemMenu(HWND window);
Result menuChoice(UINT command);  // 0 dismisses the open popup menu

}  // namespace rd::input
