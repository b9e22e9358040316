// The window layer as screens, the scenario runner and tests read it: the window objects
// (read only), what each kind of control shows, the modal stack, the timers and menus,
// and a control's colours. Nothing here changes a window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window.h"

namespace rd::user {

// A window as it is now; null for a handle that is not (or no longer) a window.
const Window* view(HWND hwnd);
std::vector<HWND> topLevelWindows();

// What a control shows, each from its class's file; a window of another kind (or none)
// gives the empty answer (0, -1, null, false, no lines).
int buttonCheck(HWND button);      // BST_UNCHECKED, BST_CHECKED, or 2 (the third state)
bool buttonPushed(HWND button);    // drawn pushed in
HBITMAP buttonImage(HWND button);  // the BM_SETIMAGE picture
struct TextSelection {
  int start = 0;
  int end = 0;
};
TextSelection editSelection(HWND edit);  // as EM_GETSEL gives it
// A list box's lines or a combo box's entries (linelist.cpp).
std::vector<std::string> lines(HWND control);
int selectedLine(HWND control);  // -1: none
int topLine(HWND control);       // the first line shown (a combo box: of its dropped list)
int lineHeight(HWND control);    // the height of one line in pixels
bool comboDropped(HWND combo);   // its list is dropped
int comboBoxHeight(HWND combo);  // the closed box at the top; the dropped list lies below
HBITMAP staticBitmap(HWND control);
HICON staticIcon(HWND control);
const DLGTEMPLATE* dialogTemplate(HWND dialog);  // what it was made from, or null
// What a control shows, as one line: a button's check state ("1"), a list box's selected
// line, another control's window text (classes.cpp).
std::string shownValue(HWND control);

// A running modal loop: a dialog or message box window, or a popup menu.
struct ModalEntry {
  HWND window = nullptr;
  HMENU menu = nullptr;
};
std::vector<ModalEntry> modalStack();
std::optional<ModalEntry> activeModal();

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

// Names for transcript lines of popup menus ("popup tray at X,Y") and of controls, by
// their id ("combo IDC_GENRE CBN_DROPDOWN"; the number without a namer).
void setMenuNamer(std::function<std::string(HMENU)> namer);
void setControlNamer(std::function<std::string(int)> namer);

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
