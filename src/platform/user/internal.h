// Functions shared by the files of this folder (not part of the Win32 surface).
#pragma once

#include <string>

#include "platform/winapi.h"
#include "platform/user/view.h"
#include "platform/user/window.h"

namespace rd::user {

struct CreateArgs {
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // window rectangle in pixels
  HWND parent = nullptr;
  HWND owner = nullptr;
  int id = 0;
  HINSTANCE instance = nullptr;
  WORD imageId = 0;
  void* createParams = nullptr;
  DLGPROC dialogProc = nullptr;  // dialogs: in place before the first message
  std::string name;             // dialogs: the template name
};

// Creation (create.cpp).
HWND createWindow(const CreateArgs& args);

// Placement (placement.cpp): the frame around a top-level window's client area, and the
// client size that follows from the window rectangle.
struct Frame {
  int border = 0;
  int caption = 0;
};
Frame frameOf(DWORD style, bool dialog);
void setClientFromRect(Window& w);

// ShowWindow without the transcript line (the dialog manager's and DefWindowProc's own;
// show.cpp).
BOOL showWindow(HWND hwnd, int cmd);

// Activation (activation.cpp).
void activate(HWND hwnd);
bool isActive(HWND hwnd);
// The next window to activate when `gone` stops being active: its owner if the user can
// reach it, else the most recent reachable top-level window.
HWND successorOf(HWND gone);
void forgetActive(HWND hwnd);  // a destroyed window is no longer the active one

// The update flag, with the screen told (paint.cpp).
void invalidate(HWND hwnd, bool withChildren);

// Hooks (hooks.cpp): the CBT hook at window creation.
void callCreateHooks(HWND hwnd, CREATESTRUCTA& cs);

// Keyboard input for dialogs (dialog.cpp).
HWND firstTabStop(HWND dialog);
void focusControl(HWND control);  // SetFocus, selecting an edit's whole text

// System menus (menus.cpp).
HMENU systemMenuOf(HWND hwnd, bool createMissing);
void destroyMenusOf(HWND hwnd);
// The modal menu loop (menus.cpp); returns the command chosen or 0.
UINT runMenuLoop(HMENU menu, int x, int y, UINT flags, HWND owner);
// The user's choice in the menu on top (0: dismissed); false with the reason if impossible.
bool chooseMenuItem(UINT id, std::string* why);

}  // namespace rd::user

namespace rd::user {
// The list and combo search: the first line after `start` (-1: from the top), wrapping,
// that begins with `text` (or equals it, `exact`) without letter case; -1 for none.
int findLine(const std::vector<std::string>& lines, int start, const char* text, bool exact);
// Copies a line out as LB_GETTEXT / CB_GETLBTEXT do.
LRESULT copyLine(const std::vector<std::string>& lines, WPARAM index, LPARAM buffer);
// Private message of our combo box: the user picks entry wParam in the dropped list.
constexpr UINT kComboPick = WM_USER + 0x300;
// A control's paint: the parent is asked for its colours (WM_CTLCOLOR*, none when 0), as
// a control does before it draws.
void paintWithParentColors(HWND control, UINT ctlColorMessage);

inline bool isCtlColorMessage(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

// Posted keyboard input goes to the window with the focus when it is taken from the queue.
inline const HWND kKeyboard = reinterpret_cast<HWND>(static_cast<intptr_t>(-16));
// Item height of list lines in pixels (the dialog font's height).
int lineHeight(HWND control);
}  // namespace rd::user
