// Creating, destroying, showing, enabling and placing windows.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/api/kernel.h"
#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/queue.h"

namespace rd::user {
namespace {

struct ClassInfo {
  const char* name;
  Kind kind;
  WNDPROC proc;
};

LRESULT dialogClassProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProcA(h, m, w, l); }
LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

const ClassInfo kClasses[] = {
    {WC_DIALOG, Kind::Dialog, dialogClassProc},  {WC_BUTTON, Kind::Button, buttonProc},
    {WC_EDIT, Kind::Edit, editProc},             {WC_LISTBOX, Kind::ListBox, listBoxProc},
    {WC_COMBOBOX, Kind::ComboBox, comboBoxProc}, {WC_STATIC, Kind::Static, staticProc},
};

// Case does not matter, so "button" and "BUTTON" find the same entry. Null means the class is not
// built in, and createWindow then uses plainProc.
const ClassInfo* classInfo(const std::string& name) {
  for (const auto& c : kClasses)
    if (strcasecmp(c.name, name.c_str()) == 0) return &c;
  return nullptr;
}

// Null while no window is active. activate changes it, and DestroyWindow clears it for a window
// that goes away.
HWND activeWindow = nullptr;

const char* showName(int cmd) {
  static const char* names[] = {"SW_HIDE",     "SW_SHOWNORMAL",      "SW_SHOWMINIMIZED", "SW_SHOWMAXIMIZED",
                                "SW_SHOWNOACTIVATE", "SW_SHOW",      "SW_MINIMIZE",      "SW_SHOWMINNOACTIVE",
                                "SW_SHOWNA",   "SW_RESTORE",         "SW_SHOWDEFAULT"};
  return cmd >= 0 && cmd <= 10 ? names[cmd] : "SW_?";
}

// The next window to activate when `gone` stops being active: its owner if the user can
// reach it, else the most recent reachable top-level window.
HWND successorOf(HWND gone) {
  Window* w = find(gone);
  if (w && w->owner && reachable(w->owner)) return w->owner;
  auto tops = topLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (*it != gone && reachable(*it)) return *it;
  return nullptr;
}

// The border is taken off both sides and the caption off the height: with border 3 and caption 18,
// a 200 by 100 window has a client area of 194 by 76. Children lose nothing here, and a window
// smaller than its frame gets 0 rather than a negative size.
void setClientFromRect(Window& w) {
  Frame f = w.isChild() ? Frame{} : frameOf(w.style, w.kind == Kind::Dialog);
  w.client = SIZE{std::max<LONG>(0, w.rect.right - w.rect.left - 2 * f.border),
                  std::max<LONG>(0, w.rect.bottom - w.rect.top - 2 * f.border - f.caption)};
}

}  // namespace

// WS_CAPTION is made of two bits, one of them WS_BORDER, so it must be compared as a whole.
// WS_BORDER alone then gives a border of 1 and no caption.
Frame frameOf(DWORD style, bool dialog) {
  Frame f;
  if ((style & WS_CAPTION) == WS_CAPTION || (style & (WS_DLGFRAME | WS_THICKFRAME)) || (dialog && (style & DS_MODALFRAME)))
    f.border = screen().frameWidth();
  else if (style & WS_BORDER)
    f.border = 1;
  if ((style & WS_CAPTION) == WS_CAPTION) f.caption = screen().captionHeight();
  return f;
}

std::string windowName(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return "none";
  if (!w->name.empty()) return w->name;
  return w->className + "#" + std::to_string(w->id);
}

// Builds the object and registers it, then runs the creation hooks, tells the screen, sends
// WM_CREATE, tells the parent and shows the window last. The result is null when the window is
// gone after the hooks or when WM_CREATE answers -1.
HWND createWindow(const CreateArgs& args) {
  const ClassInfo* info = classInfo(args.className);
  auto object = std::make_unique<Window>();
  object->kind = info ? info->kind : Kind::Other;
  // A built-in class takes the table's spelling of its name, however the caller wrote it.
  object->className = info ? info->name : args.className;
  object->proc = info ? info->proc : plainProc;
  object->text = args.text;
  object->style = args.style & ~WS_VISIBLE;  // shown at the end of creation
  object->exStyle = args.exStyle;
  object->rect = args.rect;
  // WS_CHILD decides which relation is kept: a child has only a parent, a top-level window only an
  // owner.
  object->parent = (args.style & WS_CHILD) ? args.parent : nullptr;
  object->owner = (args.style & WS_CHILD) ? nullptr : args.owner;
  object->id = args.id;
  object->instance = args.instance;
  object->imageId = args.imageId;
  object->dialog.proc = args.dialogProc;
  object->name = args.name;
  if (args.exStyle & WS_EX_TOPMOST) object->topmost = true;
  setClientFromRect(*object);
  // The object belongs to the handle table from here on, so the rest of the function works with
  // the handle.
  HWND hwnd = create(std::move(object)).handle;
  // Appending makes the creation order the tab order. The parent lists the child before WM_CREATE,
  // so handlers can already find it by id.
  if (Window* parent = find(args.parent); parent && (args.style & WS_CHILD)) parent->children.push_back(hwnd);

  // The structure holds height before width and y before x: a rect of 10, 20, 110, 70 gives 50,
  // 100, 20, 10.
  CREATESTRUCTA cs{args.createParams, args.instance, nullptr, args.parent,
                   static_cast<int>(args.rect.bottom - args.rect.top), static_cast<int>(args.rect.right - args.rect.left),
                   static_cast<int>(args.rect.top), static_cast<int>(args.rect.left), static_cast<LONG>(args.style),
                   nullptr, nullptr, args.exStyle};
  // These copies live until the function returns, so the pointers in cs hold for both the hooks
  // and WM_CREATE.
  std::string text = args.text, cls = args.className;
  cs.lpszName = text.c_str();
  cs.lpszClass = cls.c_str();
  callCreateHooks(hwnd, cs);
  // A hook can destroy the window, and then neither the screen nor WM_CREATE hears of it.
  if (!find(hwnd)) return nullptr;
  notify(hwnd, Change::Created);
  // An answer of -1 refuses the creation; DestroyWindow then also takes the handle out of the
  // parent's list.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if ((args.style & WS_CHILD) && !(args.exStyle & WS_EX_NOPARENTNOTIFY) && args.parent)
    SendMessageA(args.parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(args.id)),
                 reinterpret_cast<LPARAM>(hwnd));
  if (args.style & WS_VISIBLE) {
    // A child only gets its style bit, without WM_SHOWWINDOW or a change of activation. A
    // top-level window goes through showWindow, which can activate it. The child is looked up
    // again because the messages above may have destroyed it.
    if (args.style & WS_CHILD) {
      if (Window* w = find(hwnd)) w->style |= WS_VISIBLE;
    } else {
      showWindow(hwnd, SW_SHOWNORMAL);
    }
  }
  return hwnd;
}

// Marks the window before its children but notifies the screen about the children first, each
// window on its own.
void invalidate(HWND hwnd, bool withChildren) {
  Window* w = find(hwnd);
  if (!w) return;
  w->needsPaint = true;
  if (withChildren)
    for (HWND c : w->children) invalidate(c, true);
  notify(hwnd, Change::Invalidated);
}

// Tells the old window, switches activeWindow, then tells the new one, each message naming the
// other window. A null handle just leaves no window active.
void activate(HWND hwnd) {
  if (hwnd == activeWindow) return;
  HWND old = activeWindow;
  if (Window* o = find(old)) {
    HWND focus = GetFocus();
    // Recorded before WM_ACTIVATE is sent, since the handler may move the focus.
    if (focus && IsChild(old, focus)) o->lastFocus = focus;
    SendMessageA(old, WM_ACTIVATE, 0 /*WA_INACTIVE*/, reinterpret_cast<LPARAM>(hwnd));
  }
  // Set before the new window is told, so GetActiveWindow gives the new window inside its handler.
  activeWindow = hwnd;
  Window* w = find(hwnd);
  if (!w) return;
  SendMessageA(hwnd, WM_ACTIVATE, 1 /*WA_ACTIVE*/, reinterpret_cast<LPARAM>(old));
  // The focus goes back only to a child that still exists and that the user can reach.
  if (w->lastFocus && IsChild(hwnd, w->lastFocus) && reachable(w->lastFocus)) SetFocus(w->lastFocus);
}

BOOL showWindow(HWND hwnd, int cmd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  bool wasVisible = w->visible();
  bool wasMinimized = w->minimized;
  bool activates = false;
  switch (cmd) {
    case SW_HIDE:
      w->style &= ~WS_VISIBLE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // The visible bit is set too, so minimising a hidden window also brings it up as an icon.
      w->style |= WS_VISIBLE;
      w->minimized = true;
      break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      w->style |= WS_VISIBLE;
      break;
    case SW_SHOW:
      w->style |= WS_VISIBLE;
      activates = true;
      break;
    // The only branch that ends the minimised state, which is why restoring needs one of these
    // commands.
    default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT, SW_SHOWMAXIMIZED
      w->style |= WS_VISIBLE;
      w->minimized = false;
      activates = true;
      break;
  }
  if (w->minimized != wasMinimized) {
    // A minimised window keeps the classic iconic client area around its icon.
    if (w->minimized)
      w->client = SIZE{GetSystemMetrics(SM_CXICON) + 4, GetSystemMetrics(SM_CYICON) + 4};
    else
      setClientFromRect(*w);
  }
  bool visibleNow = w->visible();
  // Sent only when the visible bit changed: minimising a visible window sends no WM_SHOWWINDOW,
  // though the screen is still notified below.
  if (visibleNow != wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, visibleNow ? TRUE : FALSE, 0);
  // The window may not have survived its own handler, so the old pointer is not used unchecked.
  if ((w = find(hwnd)) == nullptr) return wasVisible;
  if (visibleNow != wasVisible || w->minimized != wasMinimized) {
    notify(hwnd, Change::Shown);
    if (visibleNow) invalidate(hwnd, true);
  }
  if (!w->isChild()) {
    // A disabled or minimised window is shown without taking the activation.
    if (activates && !w->minimized && w->enabled()) {
      activate(hwnd);
    } else if (hwnd == activeWindow && (!visibleNow || w->minimized)) {
      // With no reachable window left, successorOf gives null and no window stays active.
      activate(successorOf(hwnd));
    }
  } else if (!visibleNow && GetFocus() && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) {
    // The focus must not stay in a hidden child or in anything inside it.
    SetFocus(nullptr);
  }
  return wasVisible ? TRUE : FALSE;
}

}  // namespace rd::user

using namespace rd::user;

BOOL ShowWindow(HWND hwnd, int cmd) {
  if (!find(hwnd)) return FALSE;
  if (rd::trace::enabled()) rd::trace::event("show " + windowName(hwnd) + " " + showName(cmd));
  return showWindow(hwnd, cmd);
}

// Takes the window down from the outside in: owned windows, hiding, focus, WM_DESTROY, children,
// WM_NCDESTROY, and the handle last. Handlers run between these steps and may destroy the window
// themselves, hence the repeated lookups, which then report success.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Owned windows go first, then the window itself is hidden and told, then its children.
  for (HWND top : topLevelWindows())
    if (Window* t = find(top); t && t->owner == hwnd) DestroyWindow(top);
  if (!find(hwnd)) return TRUE;
  // Hiding comes while the window is still whole, so it gets WM_SHOWWINDOW and passes the
  // activation on.
  if (!w->isChild() && w->visible()) showWindow(hwnd, SW_HIDE);
  HWND focus = GetFocus();
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
  // The children still exist at this point, so the handler can read their contents.
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  if ((w = find(hwnd)) == nullptr) return TRUE;
  // Works on a copy, because each child erases itself from the parent's list as it is destroyed.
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
  notify(hwnd, rd::Change::Destroyed);
  // Timers are stored by handle, apart from the window, and would go on producing WM_TIMER if they
  // stayed.
  destroyTimersOf(hwnd);
  destroyMenusOf(hwnd);
  // A window that was already hidden skipped the hide above and may still be the active one.
  if (activeWindow == hwnd) activeWindow = nullptr;
  // Comes last, since after it find no longer knows the handle.
  release(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find(hwnd) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) {
  for (Window* w = find(hwnd); w; w = w->isChild() ? find(w->parent) : nullptr)
    if (!w->visible()) return FALSE;
  // The loop also ends at once for a dead handle, so this lookup tells the two cases apart.
  return find(hwnd) ? TRUE : FALSE;
}
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->enabled() ? TRUE : FALSE;
}
BOOL IsIconic(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = w->enabled() ? FALSE : TRUE;
  // Asking for the state the window already has sends no message and repaints nothing.
  if (enable == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
      // Kept for activate, which returns the focus to this child when the window becomes active
      // again.
      if (!w->isChild()) w->lastFocus = focus;
      SetFocus(nullptr);
    }
  }
  // The style bit has changed already, so a handler that asks IsWindowEnabled gets the new answer.
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  notify(hwnd, rd::Change::Enabled);
  invalidate(hwnd, true);
  return wasDisabled;
}

// Applies stacking, position and size, and visibility in that order, each only if its flags ask
// for it. Of the stacking, only the topmost state is kept; other values of insertAfter change
// nothing.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      w->topmost = insertAfter == HWND_TOPMOST;
      if (rd::trace::enabled()) rd::trace::event(std::string("topmost ") + (w->topmost ? "yes" : "no"));
      notify(hwnd, rd::Change::Topmost);
    }
  }
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
      // The far edges shift by the distance moved, which must be worked out before left and top
      // are overwritten. Moving 10, 10, 110, 60 to 30, 40 gives 30, 40, 130, 90.
      r.right += x - r.left;
      r.bottom += y - r.top;
      r.left = x;
      r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      // Measured from the position after the move: a size of 50 by 20 then gives 30, 40, 80, 60.
      r.right = r.left + cx;
      r.bottom = r.top + cy;
    }
    w->rect = r;
    // A minimised window keeps its iconic client area; the new rect takes effect there when it is
    // restored.
    if (!w->minimized) setClientFromRect(*w);
    notify(hwnd, rd::Change::Geometry);
  }
  if (flags & SWP_SHOWWINDOW) {
    if (rd::trace::enabled()) rd::trace::event("show " + windowName(hwnd) + " SW_SHOW");
    showWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  } else if (flags & SWP_HIDEWINDOW) {
    showWindow(hwnd, SW_HIDE);
  }
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.cx, w->client.cy};
  return TRUE;
}

// The text is asked for by message, so the window's procedure decides what is returned.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!find(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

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
    // The buffer is emptied so that the caller does not read old contents when the item is
    // missing.
    if (buffer && maxCount > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, buffer, maxCount));
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->id : 0;
}

HWND GetParent(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  // For a top-level window this is the owner, so a dialog gets the window it was opened over, or
  // null.
  return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->isChild() ? nullptr : w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  Window* p = w->isChild() ? find(w->parent) : nullptr;
  if (!p) return nullptr;
  auto& s = p->children;
  auto it = std::find(s.begin(), s.end(), hwnd);
  // The list holds at least this window while it is linked to its parent, so there is a first
  // entry.
  if (cmd == GW_HWNDFIRST) return s.front();
  if (cmd == GW_HWNDNEXT) return it != s.end() && it + 1 != s.end() ? *(it + 1) : nullptr;
  if (cmd == GW_HWNDPREV) return it != s.begin() && it != s.end() ? *(it - 1) : nullptr;
  return nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = find(hwnd);
  while (w && w->isChild()) {
    if (w->parent == parent) return TRUE;
    // A parent that is gone ends the climb with null, and the answer is FALSE.
    w = find(w->parent);
  }
  return FALSE;
}

LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
  }
  // The dialog slots exist only for dialogs; for other windows these indexes count as invalid.
  if (w->kind == Kind::Dialog) {
    if (index == DWLP_MSGRESULT) return w->dialog.msgResult;
    if (index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dialog.proc);
    if (index == DWLP_USER) return w->dialog.user;
  }
  // Zero can also be a stored value, so the last error is what marks an unknown index.
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = find(hwnd);
  if (!w) return 0;
  // Read before the write so it can be returned. For an unknown index this gives 0 and sets the
  // last error, and nothing is stored below. GWLP_HINSTANCE can be read but is not changed here.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_ID: w->id = static_cast<int>(value); return old;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); notify(hwnd, rd::Change::State); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    default: break;
  }
  if (w->kind == Kind::Dialog) {
    if (index == DWLP_MSGRESULT) w->dialog.msgResult = value;
    if (index == DWLP_DLGPROC) w->dialog.proc = reinterpret_cast<DLGPROC>(value);
    if (index == DWLP_USER) w->dialog.user = value;
  }
  return old;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
  Window* w = find(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // A longer name is cut to maxCount - 1 characters, and the result is the length actually copied.
  lstrcpynA(buffer, w->className.c_str(), maxCount);
  return lstrlenA(buffer);
}

HWND GetActiveWindow() { return find(rd::user::activeWindow) ? rd::user::activeWindow : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  Window* w = find(hwnd);
  // Children and dead handles leave the activation alone; the caller still gets the window active
  // before.
  if (w && !w->isChild()) activate(hwnd);
  return old;
}

// Being in the foreground is the same as being active here, since only the program's own windows
// are known.
BOOL SetForegroundWindow(HWND hwnd) {
  if (!find(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
