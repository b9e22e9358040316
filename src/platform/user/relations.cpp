// How windows stand to each other: parent, owner, children in tab order, dialog items by
// id, and the notification a control sends its parent.
#include <algorithm>

#include "platform/user/internal.h"

namespace rd::user {

// The id travels in the low word and the code in the high word, so an id of -1 arrives as 65535.
// Without a parent nothing is sent.
void sendCommand(HWND control, WORD code) {
  Window* w = find(control);
  if (!w || !w->parent) return;
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code),
               reinterpret_cast<LPARAM>(control));
}

}  // namespace rd::user

using namespace rd::user;

// Searches direct children only; of several with the same id, the first in tab order wins.
HWND GetDlgItem(HWND dialog, int id) {
  Window* d = find(dialog);
  if (!d) return nullptr;
  for (HWND c : d->children)
    if (Window* w = find(c); w && w->id == id) return c;
  return nullptr;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    if (buffer && maxCount > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, buffer, maxCount));
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->id : 0;
}

// A child gives its parent, any other window its owner, which may be null.
HWND GetParent(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->isChild() ? nullptr : w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // The remaining commands concern siblings, so a top-level window gets null. With children A, B,
  // C, the next of B is C and the previous of A is null.
  Window* p = w->isChild() ? find(w->parent) : nullptr;
  if (!p) return nullptr;
  auto& s = p->children;
  auto it = std::find(s.begin(), s.end(), hwnd);
  if (cmd == GW_HWNDFIRST) return s.front();
  if (cmd == GW_HWNDNEXT) return it != s.end() && it + 1 != s.end() ? *(it + 1) : nullptr;
  if (cmd == GW_HWNDPREV) return it != s.begin() && it != s.end() ? *(it - 1) : nullptr;
  return nullptr;
}

// Climbs from hwnd, so any depth counts, but a window is not its own child. The climb ends at a
// top-level window; ownership does not count.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = find(hwnd);
  while (w && w->isChild()) {
    if (w->parent == parent) return TRUE;
    w = find(w->parent);
  }
  return FALSE;
}
