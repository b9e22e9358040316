// The keys a `key` line names, as the keystrokes a keyboard makes of them.
#pragma once

#include <optional>
#include <string>

#include "platform/user/input.h"

namespace scenario {

// ENTER, ESC, TAB, SHIFT+TAB, SPACE, F1, F4, UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN,
// ALT+UP, ALT+DOWN, ALT+SPACE, ALT+ and one printable character, or one printable character;
// nullopt for anything else.
std::optional<rd::input::Keystroke> keystrokeOf(const std::string& name);

extern const char* const kKeyNames;  // the list above, for messages

}  // namespace scenario
