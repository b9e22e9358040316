// The table of window objects: lookup by handle, adding and releasing (freed at the next
// safe point), the top-level windows, a window's and a control's name in transcripts,
// and whether the user can reach a window.
#include "platform/base/handles.h"
#include "platform/user/internal.h"

namespace rd::user {
namespace {

HandleTable<Window>& table() {
  static HandleTable<Window> t(HandleKind::Window);
  return t;
}

std::vector<std::unique_ptr<Window>>& graveyard() {
  static std::vector<std::unique_ptr<Window>> g;
  return g;
}

std::function<std::string(int)>& controlNamer() {
  static std::function<std::string(int)> n;
  return n;
}

}  // namespace

Window* find(HWND hwnd) {
  if (!hwnd) return nullptr;
  Window* w = table().find(hwnd);
  // A window marked destroyed counts as missing even while its handle is still in the table.
  return w && !w->destroyed ? w : nullptr;
}

const Window* view(HWND hwnd) { return find(hwnd); }

Window& create(std::unique_ptr<Window> window) {
  Window* raw = window.get();
  // The table takes ownership here, which empties the unique_ptr, so the raw pointer is taken
  // beforehand.
  raw->handle = table().add<HWND>(std::move(window));
  return *raw;
}

// The handle stops resolving at once, but the object moves to the graveyard, so pointers still
// held stay good until collectGarbage(). An unknown handle does nothing.
void release(HWND hwnd) {
  if (auto w = table().remove(hwnd)) {
    w->destroyed = true;
    graveyard().push_back(std::move(w));
  }
}

// Pointers to released windows dangle after this, so no caller may still be using one.
void collectGarbage() { graveyard().clear(); }

std::vector<HWND> topLevelWindows() {
  std::vector<HWND> result;
  table().forEach([&](std::uintptr_t, const Window& w) {
    if (!w.isChild() && !w.destroyed) result.push_back(w.handle);
  });
  return result;
}

// Climbs until a window is not a child or its parent cannot be found; such an orphan is returned
// itself.
HWND topLevelOf(HWND hwnd) {
  Window* w = find(hwnd);
  while (w && w->isChild() && find(w->parent)) w = find(w->parent);
  return w ? w->handle : nullptr;
}

std::string windowName(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return "none";
  if (!w->name.empty()) return w->name;
  // An unnamed window of class "Button" with id 5 reads "Button#5".
  return w->className + "#" + std::to_string(w->id);
}

std::string controlName(HWND control) {
  Window* w = find(control);
  int id = w ? w->id : 0;
  return controlNamer() ? controlNamer()(id) : std::to_string(id);
}

void setControlNamer(std::function<std::string(int)> namer) { controlNamer() = std::move(namer); }

// Checks the window and then each ancestor, stopping at the first obstacle. On success *why is
// left untouched.
bool reachable(HWND hwnd, std::string* why, bool evenMinimised) {
  auto no = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  Window* w = find(hwnd);
  if (!w) return no("no such window");
  for (Window* p = w; p; p = p->isChild() ? find(p->parent) : nullptr) {
    if (!p->visible()) return no(windowName(p->handle) + " is hidden");
    if (!p->enabled()) return no(windowName(p->handle) + " is disabled");
    if (!p->isChild() && p->minimized && !evenMinimised) return no(windowName(p->handle) + " is minimised");
  }
  return true;
}

}  // namespace rd::user
