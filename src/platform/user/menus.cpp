// Menus: popup menus, the system menu of a window and its items' states as it opens,
// the modal menu loop.
#include <algorithm>
#include <cstring>

#include "platform/api/kernel.h"
#include "platform/base/handles.h"
#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/view.h"

namespace rd::user {
namespace {

struct MenuItem {
  UINT id = 0;
  std::string text;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  HBITMAP unchecked = nullptr;
  HBITMAP checked = nullptr;
};

struct Menu {
  bool popup = true;
  HWND systemOf = nullptr;  // the window whose system menu this is
  std::vector<MenuItem> items;
};

// Built on first use, so the table is there whichever caller comes first.
HandleTable<Menu>& menus() {
  static HandleTable<Menu> t(HandleKind::Menu);
  return t;
}

std::function<std::string(HMENU)>& namer() {
  static std::function<std::string(HMENU)> n;
  return n;
}

// The running menu loop's outcome, set by the user's choice.
struct MenuLoop {
  HMENU menu = nullptr;
  bool done = false;
  UINT chosen = 0;
};
// The loops now running, innermost last: a menu opened while another is up adds its own entry. The
// pointers refer to locals of runMenuLoop, which takes its entry out before it returns.
std::vector<MenuLoop*>& loops() {
  static std::vector<MenuLoop*> l;
  return l;
}

// Finds an item by index when flags has MF_BYPOSITION, otherwise by id. Separators are passed over
// in a search by id, so their id 0 matches nothing, but a position can still name one. The pointer
// goes into the vector and may dangle once an item is appended.
MenuItem* itemOf(Menu& m, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) return item < m.items.size() ? &m.items[item] : nullptr;
  for (auto& i : m.items)
    if (!(i.flags & MF_SEPARATOR) && i.id == item) return &i;
  return nullptr;
}

// The screen hears of changes to a window's system menu only; other menus have no window to
// report.
void changedMenu(const Menu& m) {
  if (m.systemOf) tellScreen(m.systemOf, Change::State);
}

}  // namespace

// Builds the menu when it is first wanted and keeps its handle in the window, so later calls
// return the same one. With createMissing false, a window without a menu gives null and nothing is
// created.
HMENU systemMenuOf(HWND hwnd, bool createMissing) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  if (w->systemMenu || !createMissing) return w->systemMenu;
  auto menu = std::make_unique<Menu>();
  menu->systemOf = hwnd;
  // The standard window menu, as the menu object holds it.
  menu->items = {{SC_RESTORE, "&Restore"},          {SC_MOVE, "&Move"},
                 {SC_SIZE, "&Size"},                {SC_MINIMIZE, "Mi&nimize"},
                 {SC_MAXIMIZE, "Ma&ximize"},        {0, "", MF_SEPARATOR},
                 {SC_CLOSE, "&Close\tAlt+F4"}};
  w->systemMenu = menus().add<HMENU>(std::move(menu));
  return w->systemMenu;
}

// The handle in the window is cleared along with the table entry; otherwise systemMenuOf would
// keep returning a dead handle instead of building a fresh menu.
void destroyMenusOf(HWND hwnd) {
  Window* w = find(hwnd);
  if (w && w->systemMenu) {
    menus().remove(w->systemMenu);
    w->systemMenu = nullptr;
  }
}

// Works out the grey items from the window as it is now, overwriting what EnableMenuItem set on
// these five; SC_CLOSE is left as the program set it. A maximized window with a thick frame and
// both boxes gets Move, Size and Maximize greyed, Restore and Minimize enabled.
void setSystemMenuStates(HMENU menu) {
  Menu* m = menus().find(menu);
  Window* w = m ? find(m->systemOf) : nullptr;
  if (!w) return;
  bool minimized = w->minimized || (w->style & WS_MINIMIZE);
  bool maximized = (w->style & WS_MAXIMIZE) != 0;
  auto grey = [&](UINT id, bool greyed) {
    // Both bits are cleared before the new state is set, because chooseMenuItem refuses an item
    // that has either one.
    if (MenuItem* item = itemOf(*m, id, MF_BYCOMMAND))
      item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (greyed ? MF_GRAYED : 0);
  };
  grey(SC_RESTORE, !minimized && !maximized);
  grey(SC_MOVE, maximized);
  grey(SC_SIZE, !(w->style & WS_THICKFRAME) || minimized || maximized);
  grey(SC_MINIMIZE, !(w->style & WS_MINIMIZEBOX) || minimized);
  grey(SC_MAXIMIZE, !(w->style & WS_MAXIMIZEBOX) || maximized);
  changedMenu(*m);
}

// Dispatches messages until chooseMenuItem marks this loop done, and returns the chosen id, or 0
// when dismissed. Window procedures run meanwhile and may open a further menu, which nests a loop
// inside this one.
UINT runMenuLoop(HMENU menu, int x, int y, UINT flags, HWND owner) {
  setSystemMenuStates(menu);
  MenuLoop loop{menu};
  // Registered before the screen is told, so an answer given from within menuOpened already finds
  // its loop.
  loops().push_back(&loop);
  enterMenuLoop(menu);
  screen().menuOpened(menu, x, y, flags, owner);
  while (!loop.done) {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      // GetMessageA has used up the quit, so it is posted again for the program's outer loop;
      // without this only the menu would end. The menu then counts as dismissed.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    DispatchMessageA(&msg);
  }
  screen().menuClosed(menu);
  leaveMenuLoop(menu);
  loops().erase(std::remove(loops().begin(), loops().end(), &loop), loops().end());
  return loop.chosen;
}

// The user's answer to the menu on top: a command of it, or 0 to dismiss it.
bool chooseMenuItem(UINT id, std::string* why) {
  if (loops().empty()) {
    if (why) *why = "no menu is open";
    return false;
  }
  // The answer goes to the innermost loop. Id 0 skips the checks below, and only the open menu's
  // own items are searched, not those of a submenu.
  MenuLoop& loop = *loops().back();
  if (id) {
    Menu* m = menus().find(loop.menu);
    MenuItem* item = m ? itemOf(*m, id, MF_BYCOMMAND) : nullptr;
    if (!item) {
      if (why) *why = "the open menu has no item " + std::to_string(id);
      return false;
    }
    if (item->flags & (MF_GRAYED | MF_DISABLED)) {
      if (why) *why = "item " + std::to_string(id) + " is greyed";
      return false;
    }
  }
  loop.chosen = id;
  loop.done = true;
  PostMessageA(nullptr, WM_NULL, 0, 0);  // wakes the loop
  return true;
}

// Returns copies, so the list stays valid when the menu changes. An unknown handle gives an empty
// list.
std::vector<MenuItemView> menuItems(HMENU menu) {
  std::vector<MenuItemView> out;
  if (Menu* m = menus().find(menu))
    for (const auto& i : m->items)
      out.push_back(MenuItemView{i.id, i.text, (i.flags & MF_SEPARATOR) != 0, (i.flags & MF_GRAYED) != 0,
                                 (i.flags & MF_CHECKED) != 0, i.unchecked});
  return out;
}

HMENU systemMenuView(HWND hwnd) { return systemMenuOf(hwnd, false); }

void setMenuNamer(std::function<std::string(HMENU)> n) { namer() = std::move(n); }

}  // namespace rd::user

using namespace rd::user;

HMENU CreateMenu() {
  auto m = std::make_unique<Menu>();
  m->popup = false;
  return menus().add<HMENU>(std::move(m));
}

HMENU CreatePopupMenu() { return menus().add<HMENU>(std::make_unique<Menu>()); }

BOOL DestroyMenu(HMENU menu) {
  Menu* m = menus().find(menu);
  if (!m || m->systemOf) return m ? TRUE : FALSE;  // a system menu goes with its window
  menus().remove(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return menus().find(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = menus().find(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem item;
  // Position and bitmap bits are dropped here; only what describes the item is stored.
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  item.id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(id);
  // With MF_BITMAP the text argument carries a bitmap handle, so it must not be read as a string.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && text) item.text = text;
  m->items.push_back(std::move(item));
  changedMenu(*m);
  return TRUE;
}

// One argument carries both the lookup mode and the new state: MF_ENABLED is 0, so passing it
// alone searches by id and clears both bits. Returns the former bits, or -1 when there is no such
// item.
UINT EnableMenuItem(HMENU menu, UINT id, UINT enable) {
  Menu* m = menus().find(menu);
  MenuItem* item = m ? itemOf(*m, id, enable) : nullptr;
  if (!item) return static_cast<UINT>(-1);
  UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  changedMenu(*m);
  return old;
}

// Reverting only destroys the menu; the standard one is built by the next call without revert.
// Handles obtained earlier are no longer valid after it.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (revert) {
    destroyMenusOf(hwnd);
    return nullptr;
  }
  return systemMenuOf(hwnd, true);
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT id, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Menu* m = menus().find(menu);
  MenuItem* item = m ? itemOf(*m, id, flags) : nullptr;
  if (!item) return FALSE;
  item->unchecked = unchecked;
  item->checked = checked;
  changedMenu(*m);
  return TRUE;
}

// Blocks until the menu closes. With TPM_RETURNCMD the result is the chosen id, 0 when dismissed;
// otherwise the choice is posted to the owner as WM_COMMAND and handled after this returns, and
// TRUE does not tell whether anything was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!menus().find(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (rd::trace::enabled()) {
    std::string name = namer() ? namer()(menu) : "menu";
    rd::trace::event("popup " + name + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  UINT chosen = runMenuLoop(menu, x, y, flags, owner);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(flags & TPM_NONOTIFY) && owner) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = menus().find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = menus().find(menu);
  // The position is tested while still signed, since a negative one would turn into a huge index.
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
  return m->items[static_cast<size_t>(position)].id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  Menu* m = menus().find(menu);
  MenuItem* item = m ? itemOf(*m, id, flags) : nullptr;
  return item ? item->flags : static_cast<UINT>(-1);
}

// Without a buffer the full text length comes back, so a caller can size one, adding 1 for the
// terminator. With a buffer it is the length copied: "&Close" with maxCount 4 gives "&Cl" and 3.
int GetMenuStringA(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags) {
  Menu* m = menus().find(menu);
  MenuItem* item = m ? itemOf(*m, id, flags) : nullptr;
  if (!item) return 0;
  if (!buffer || maxCount <= 0) return static_cast<int>(item->text.size());
  lstrcpynA(buffer, item->text.c_str(), maxCount);
  return lstrlenA(buffer);
}
