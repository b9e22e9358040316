// Creating and destroying windows: the order of the creation messages, and what goes
// with a destroyed window.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/user/internal.h"
#include "platform/user/queue.h"

namespace rd::user {
namespace {

// Turns a CreateArgs into a registered window and takes windows down again. createWindow fills a
// Window, registers it for a handle and then runs the creation messages; DestroyWindow goes from
// the owned windows through the children to the release of the handle. Messages run window
// procedures that may destroy the very window being worked on, so both test the handle again at
// several points. A class name without a built-in class gets default processing through plainProc.
LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

}  // namespace

HWND createWindow(const CreateArgs& args) {
  const WindowClass* info = builtinClass(args.className);
  auto object = std::make_unique<Window>();
  object->builtin = info;
  object->className = info ? info->name : args.className;
  object->proc = info ? info->proc : plainProc;
  object->text = args.text;
  object->style = args.style & ~WS_VISIBLE;  // shown at the end of creation
  object->exStyle = args.exStyle;
  object->rect = args.rect;
  // A window has a parent or an owner, not both: WS_CHILD decides which of the two arguments is
  // kept.
  object->parent = (args.style & WS_CHILD) ? args.parent : nullptr;
  object->owner = (args.style & WS_CHILD) ? nullptr : args.owner;
  object->id = args.id;
  object->instance = args.instance;
  // The state is attached before any message goes out, because the class procedures look for it as
  // soon as they are called.
  if (info) object->state = info->makeState(args);
  object->name = args.name;
  if (args.exStyle & WS_EX_TOPMOST) object->topmost = true;
  setClientFromRect(*object);
  HWND hwnd = create(std::move(object)).handle;
  // Children are appended, so the list keeps creation order; the dialog keyboard walks it in that
  // order.
  if (Window* parent = find(args.parent); parent && (args.style & WS_CHILD)) parent->children.push_back(hwnd);

  CREATESTRUCTA cs{args.createParams, args.instance, nullptr, args.parent,
                   static_cast<int>(args.rect.bottom - args.rect.top), static_cast<int>(args.rect.right - args.rect.left),
                   static_cast<int>(args.rect.top), static_cast<int>(args.rect.left), static_cast<LONG>(args.style),
                   nullptr, nullptr, args.exStyle};
  // cs holds bare pointers into these copies, which must live until WM_CREATE has returned.
  std::string text = args.text, cls = args.className;
  cs.lpszName = text.c_str();
  cs.lpszClass = cls.c_str();
  callCreateHooks(hwnd, cs);
  // A hook may have destroyed the window.
  if (!find(hwnd)) return nullptr;
  tellScreen(hwnd, Change::Created);
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if ((args.style & WS_CHILD) && !(args.exStyle & WS_EX_NOPARENTNOTIFY) && args.parent)
    SendMessageA(args.parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(args.id)),
                 reinterpret_cast<LPARAM>(hwnd));
  if (args.style & WS_VISIBLE) {
    if (args.style & WS_CHILD) {
      if (Window* w = find(hwnd)) w->style |= WS_VISIBLE;
    } else {
      showWindow(hwnd, SW_SHOWNORMAL);
    }
  }
  return hwnd;
}

}  // namespace rd::user

using namespace rd::user;

BOOL DestroyWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Owned windows go first, then the window itself is hidden and told, then its children.
  for (HWND top : topLevelWindows())
    if (Window* t = find(top); t && t->owner == hwnd) DestroyWindow(top);
  // Destroying an owned window runs its handlers, which may have destroyed this one too; w is used
  // next.
  if (!find(hwnd)) return TRUE;
  if (!w->isChild() && w->visible()) showWindow(hwnd, SW_HIDE);
  HWND focus = GetFocus();
  // The focus leaves while the window still exists, so the focused window can still receive
  // WM_KILLFOCUS.
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
  releaseCaptureWithin(hwnd);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  if ((w = find(hwnd)) == nullptr) return TRUE;
  // A copy, because each child removes itself from w->children as it is destroyed.
  std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyWindow(c);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  if ((w = find(hwnd)) == nullptr) return TRUE;
  if (w->isChild()) {
    if (Window* p = find(w->parent)) {
      auto& siblings = p->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
  }
  tellScreen(hwnd, rd::Change::Destroyed);
  destroyTimersOf(hwnd);
  destroyMenusOf(hwnd);
  forgetActive(hwnd);
  // The handle goes last: the clean-up calls above still pass it.
  release(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find(hwnd) ? TRUE : FALSE; }

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
  Window* w = find(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  lstrcpynA(buffer, w->className.c_str(), maxCount);
  return lstrlenA(buffer);
}
