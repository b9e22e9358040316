/*
 * Keeps the window objects behind their handles and passes changes on to the installed screen.
 * create gives an object its handle and find turns a handle back into a live window. release takes
 * the object out of the table but parks it, so pointers still held further up the call stack stay
 * valid until collectGarbage frees it.
 */
#include "platform/user/window.h"

#include <algorithm>

#include "platform/base/handles.h"
#include "platform/base/mainthread.h"

namespace rd {
namespace {

// Used until a screen is installed (unit tests that only send messages): a wait has
// nothing to wait for, so it returns at once.
class NoScreen final : public Screen {
 public:
  void wait(std::optional<Millis>) override {}
};

NoScreen noScreen;
Screen* current = &noScreen;

}  // namespace

Screen& screen() { return *current; }

void setScreen(Screen* s) {
  current = s ? s : &noScreen;
  // The waker asks for the screen at each wake, so it reaches the one in use then.
  mainthread::setWaker([] { screen().wake(); });
}

}  // namespace rd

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

}  // namespace

Window* find(HWND hwnd) {
  if (!hwnd) return nullptr;
  Window* w = table().find(hwnd);
  return w && !w->destroyed ? w : nullptr;
}

Window& create(std::unique_ptr<Window> window) {
  // The raw pointer is taken first, because the move into the table empties the unique_ptr.
  Window* raw = window.get();
  raw->handle = table().add<HWND>(std::move(window));
  return *raw;
}

void release(HWND hwnd) {
  if (auto w = table().remove(hwnd)) {
    w->destroyed = true;
    graveyard().push_back(std::move(w));
  }
}

// Must run only when no caller still holds a pointer to a released window.
void collectGarbage() { graveyard().clear(); }

std::vector<HWND> topLevelWindows() {
  std::vector<HWND> result;
  table().forEach([&](std::uintptr_t, const Window& w) {
    if (!w.isChild() && !w.destroyed) result.push_back(w.handle);
  });
  return result;
}

HWND topLevelOf(HWND hwnd) {
  Window* w = find(hwnd);
  while (w && w->isChild() && find(w->parent)) w = find(w->parent);
  return w ? w->handle : nullptr;
}

// The window and all its ancestors must be visible and enabled, and the top-level one not
// minimised.
bool reachable(HWND hwnd) {
  for (Window* w = find(hwnd); w; w = w->isChild() ? find(w->parent) : nullptr) {
    if (!w->visible() || !w->enabled()) return false;
    if (!w->isChild()) return !w->minimized;
  }
  // Ends here for a dead handle or a child whose parent is gone.
  return false;
}

void notify(HWND hwnd, Change what) { screen().changed(hwnd, what); }

void notifyParent(HWND control, WORD code) {
  Window* w = find(control);
  if (!w || !w->parent) return;
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code),
               reinterpret_cast<LPARAM>(control));
}

void storeText(Window& w, std::string text) {
  if (w.text == text) return;
  w.text = std::move(text);
  notify(w.handle, Change::Text);
}

}  // namespace rd::user
