/*
 * Translates the key names of scenario lines into keystrokes. The table of named keys is tried
 * first, then a single character, then ALT+ and a character; names must match exactly, so "enter"
 * is no key.
 */
#include "keys.h"

#include <cctype>

#include "platform/winapi.h"

namespace scenario {
namespace {

// The cast keeps bytes from 0x80 up from comparing as negative where char is signed. 0x7F and 0x80
// to 0x9F are refused along with the control codes below 0x20.
bool printable(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 0x20 && u < 0x7F) || u >= 0xA0;
}

}  // namespace

const char* const kKeyNames =
    "ENTER, ESC, TAB, SHIFT+TAB, SPACE, F1, F4, UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, ALT+UP, ALT+DOWN, "
    "ALT+SPACE, ALT+ and a character, or a character";

std::optional<rd::input::Keystroke> keystrokeOf(const std::string& name) {
  static const struct {
    const char* name;
    rd::input::Keystroke stroke;
  } named[] = {
      {"ENTER", {VK_RETURN, '\r'}},        {"ESC", {VK_ESCAPE, '\x1b'}},  {"TAB", {VK_TAB, '\t'}},
      {"SHIFT+TAB", {VK_TAB, '\t', true}}, {"SPACE", {VK_SPACE, ' '}},     {"F1", {VK_F1}},
      {"F4", {VK_F4}},                     {"UP", {VK_UP}},               {"DOWN", {VK_DOWN}},
      {"LEFT", {VK_LEFT}},                 {"RIGHT", {VK_RIGHT}},         {"HOME", {VK_HOME}},
      {"END", {VK_END}},                   {"PGUP", {VK_PRIOR}},          {"PGDN", {VK_NEXT}},
      {"ALT+UP", {VK_UP, 0, false, true}}, {"ALT+DOWN", {VK_DOWN, 0, false, true}},
      {"ALT+SPACE", {VK_SPACE, ' ', false, true}},
  };
  for (const auto& k : named)
    if (name == k.name) return k.stroke;
  // Only the character is filled in, with 0 for the virtual key: "a" becomes {0, 'a'}.
  if (name.size() == 1 && printable(name[0])) return rd::input::Keystroke{0, name[0], false, false};
  if (name.size() == 5 && name.rfind("ALT+", 0) == 0 && printable(name[4])) {
    // Alt with a letter's key types the letter without Shift: ALT+L is Alt and the L key.
    auto c = static_cast<unsigned char>(name[4]);
    // Bytes from 0x80 up stay as written, so their case is not left to the locale.
    char typed = c < 0x80 && std::isupper(c) ? static_cast<char>(std::tolower(c)) : name[4];
    return rd::input::Keystroke{0, typed, false, true};
  }
  return std::nullopt;
}

}  // namespace scenario
