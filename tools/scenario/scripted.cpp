/*
 * Turns one gesture of a user into a run of rd::input reports and hands back the first refusal, so
 * later reports are not made once one is refused. Reports made before a refusal are not taken
 * back. The gestures on a list, combo box or edit check that the control can be reached, then its
 * class, then any index, before the first report; the key presses leave all checking to
 * rd::input::press.
 */
#include "scripted.h"

#include <algorithm>
#include <optional>

#include "platform/user/view.h"
#include "platform/winapi.h"

namespace scripted {
namespace {

Result refused(std::string why) { return Result{false, std::move(why)}; }

bool isClass(HWND control, const char* className) {
  const rd::user::Window* w = rd::user::view(control);
  return w && w->className == className;
}

// Where a line of a list is, scrolling it into view first as the user would.
std::optional<POINT> linePosition(HWND list, int line, Result* why) {
  if (Result r = rd::input::reachable(list); !r) {
    *why = r;
    return std::nullopt;
  }
  if (!isClass(list, WC_LISTBOX)) {
    *why = refused("not a list box");
    return std::nullopt;
  }
  if (line < 0 || line >= static_cast<int>(rd::user::lines(list).size())) {
    *why = refused("the list has no line " + std::to_string(line));
    return std::nullopt;
  }
  int height = rd::user::lineHeight(list);
  int visible = std::max(1, static_cast<int>(rd::user::view(list)->client.cy) / height);
  int top = rd::user::topLine(list);
  if (line < top || line >= top + visible) SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(line), 0);
  return POINT{4, (line - rd::user::topLine(list)) * height + height / 2};
}

}  // namespace

Result clickLine(HWND list, int line, bool doubleClick) {
  Result why;
  auto at = linePosition(list, line, &why);
  if (!at) return why;
  if (Result r = rd::input::mouseDown(list, *at); !r) return r;
  if (Result r = rd::input::mouseUp(list, *at); !r) return r;
  if (!doubleClick) return {};
  if (Result r = rd::input::mouseDown(list, *at, true); !r) return r;
  return rd::input::mouseUp(list, *at);
}

Result pickEntry(HWND combo, int index) {
  if (Result r = rd::input::reachable(combo); !r) return r;
  if (!isClass(combo, WC_COMBOBOX)) return refused("not a combo box");
  if (index < 0 || index >= static_cast<int>(rd::user::lines(combo).size())) return refused("no such entry");
  // A click on a list that is already dropped would close it.
  if (!rd::user::comboDropped(combo))
    if (Result r = rd::input::click(combo); !r) return r;
  // The entry scrolled to the top of the dropped list, and clicked there.
  if (Result r = rd::input::scrollList(combo, index); !r) return r;
  POINT at{rd::user::view(combo)->client.cx / 2, rd::user::comboBoxHeight(combo) + rd::user::lineHeight(combo) / 2};
  if (Result r = rd::input::mouseDown(combo, at); !r) return r;
  return rd::input::mouseUp(combo, at);
}

Result typeText(HWND edit, const std::string& text) {
  if (Result r = rd::input::reachable(edit); !r) return r;
  if (!isClass(edit, WC_EDIT)) return refused("not an edit");
  if (Result r = rd::input::click(edit); !r) return r;
  // Selects the old text so that the first character replaces it; with an empty text nothing is
  // typed and the old text stays.
  PostMessageA(edit, EM_SETSEL, 0, -1);
  // Each character goes where the focus is when it arrives, as typed keys do.
  for (char c : text)
    if (Result r = rd::input::typedCharacter(edit, c); !r) return r;
  return {};
}

Result key(HWND window, UINT vk, bool shift) {
  // These five key codes equal their ASCII characters, so the cast is right for them; VK_DELETE
  // (0x2E) cast the same way would type a full stop.
  bool types = vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_SPACE || vk == VK_BACK;
  return rd::input::press(window, rd::input::Keystroke{vk, types ? static_cast<char>(vk) : '\0', shift, false});
}

Result altKey(HWND window, char c) { return rd::input::press(window, rd::input::Keystroke{0, c, false, true}); }

}  // namespace scripted
