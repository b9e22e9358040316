// The stack of running modal loops; its top takes the user's input.
#include <algorithm>

#include "platform/user/internal.h"

namespace rd::user {
namespace {
// Keeps menus and modal windows in one stack, so that its last entry tells who takes the input.
// Each loop adds an entry as it starts and removes it as it ends.
std::vector<ModalEntry>& stack() {
  static std::vector<ModalEntry> s;
  return s;
}
}  // namespace

std::vector<ModalEntry> modalStack() { return stack(); }

// Entries whose window is gone are popped off the top first. Menu entries have no window and stay
// until leaveMenuLoop.
std::optional<ModalEntry> activeModal() {
  auto& s = stack();
  while (!s.empty() && s.back().window && !find(s.back().window)) s.pop_back();
  if (s.empty()) return std::nullopt;
  return s.back();
}

void enterMenuLoop(HMENU menu) { stack().push_back(ModalEntry{nullptr, menu}); }

void leaveMenuLoop(HMENU menu) {
  auto& s = stack();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (it->menu == menu) {
      // The base of a reverse iterator lies one past its element, so the next one's base is the
      // element itself. The innermost match goes.
      s.erase(std::next(it).base());
      return;
    }
}

}  // namespace rd::user

void RdEnterModalLoop(HWND window) { rd::user::stack().push_back(rd::user::ModalEntry{window, nullptr}); }

void RdLeaveModalLoop(HWND window) {
  auto& s = rd::user::stack();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (it->window == window) {
      s.erase(std::next(it).base());
      return;
    }
}
