// The scripted user: what a scenario line or a test does as a whole, made of the reports
// of rd::input as a screen would make them. A line of a list box is clicked where it
// shows (scrolled into view first), a combo box's entry in its dropped list (dropping it
// first), and an edit typed into after a click and select all, character by character.
// Each is refused, with the reason, where a report of it is.
#pragma once

#include <string>

#include "platform/user/input.h"

namespace scripted {

using rd::input::Result;

Result clickLine(HWND list, int line, bool doubleClick);
Result pickEntry(HWND combo, int index);
Result typeText(HWND edit, const std::string& text);
// A virtual key pressed on the window (typing what Enter, Esc, Tab, Space and Backspace
// type), and Alt held with a character's key (Alt+Space asks for the system menu).
Result key(HWND window, UINT vk, bool shift = false);
Result altKey(HWND window, char c);

}  // namespace scripted
