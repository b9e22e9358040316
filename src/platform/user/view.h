// The C++ view of the window layer for screens and the scenario runner: read the window
// objects, the modal stack, the timers and menus, and ask for a control's colours.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window.h"

namespace rd::user {

// A running modal loop: a dialog or message box window, or a popup menu.
struct ModalEntry {
  HWND window = nullptr;
  HMENU menu = nullptr;
};
std::vector<ModalEntry> modalStack();
std::optional<ModalEntry> activeModal();
void enterMenuLoop(HMENU menu);
void leaveMenuLoop(HMENU menu);

std::optional<Millis> timerRemaining(HWND hwnd, UINT_PTR id);

// A window's name in transcripts: its template's name ("player", "msgbox"), or class#id.
std::string windowName(HWND hwnd);

struct MenuItemView {
  UINT id = 0;
  std::string text;
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  HBITMAP bitmap = nullptr;  // the unchecked picture
};
std::vector<MenuItemView> menuItems(HMENU menu);
HMENU systemMenuView(HWND hwnd);  // the window's own copy, or null when it has none yet

// Names for transcript lines of popup menus ("popup tray at X,Y").
void setMenuNamer(std::function<std::string(HMENU)> namer);

// What a control is drawn with: WM_CTLCOLOR* to its parent, as the control does to paint.
struct Colors {
  COLORREF text = 0;
  COLORREF background = 0;
  HBRUSH brush = nullptr;
};
Colors controlColors(HWND control);

// What a window drew between BeginPaint and EndPaint the last time it painted.
std::vector<rd::gdi::DrawOp> lastPaint(HWND hwnd);

}  // namespace rd::user
