// A click that comes from the desktop rather than the mouse: the media keys and the
// players' controls of the desktop (MPRIS) press the player's buttons this way.
#include "platform/user/input.h"
#include "platform/user/internal.h"

namespace rd::input {

Result remoteClick(HWND button) {
  rd::user::Window* w = rd::user::find(button);
  if (!w || w->className != WC_BUTTON) return Result{false, "no such button"};
  for (rd::user::Window* p = w; p; p = p->isChild() ? rd::user::find(p->parent) : nullptr)
    if (!p->enabled()) return Result{false, rd::user::windowName(p->handle) + " is disabled"};
  PostMessageA(button, BM_CLICK, 0, 0);
  return {};
}

}  // namespace rd::input
