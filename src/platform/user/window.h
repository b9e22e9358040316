// The window object: every window and control of the program is one of these, kept on the
// UI thread. Screens read them through the accessors of view.h; the Win32 functions of
// this folder are the only writers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/user.h"
#include "platform/user/screen.h"

namespace rd::user {

enum class Kind { Dialog, Button, Edit, ListBox, ComboBox, Static, Other };

struct ButtonState {
  int check = 0;  // BST_UNCHECKED / BST_CHECKED
  bool pushed = false;
  HBITMAP image = nullptr;
};

struct EditState {
  int selStart = 0;
  int selEnd = 0;
  int limit = 30000;
};

struct ListState {
  std::vector<std::string> lines;
  int sel = -1;
  int top = 0;
};

struct ComboState {
  std::vector<std::string> entries;
  int sel = -1;
  bool dropped = false;
  int limit = 0;
};

struct StaticState {
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
  // What the control loaded from its template belongs to it; what STM_SETIMAGE gives
  // belongs to the caller.
  HBITMAP ownBitmap = nullptr;
  HICON ownIcon = nullptr;
};

struct DialogState {
  const DLGTEMPLATE* tmpl = nullptr;
  DLGPROC proc = nullptr;
  LONG_PTR msgResult = 0;
  LONG_PTR user = 0;
  SIZE baseUnits{6, 13};
  bool ended = false;
  INT_PTR endResult = 0;
  int defId = 0;  // 0: none set, Enter gives IDOK
};

struct Window {
  HWND handle = nullptr;
  Kind kind = Kind::Other;
  std::string className;
  std::string name;  // the template name of a dialog ("player"), for transcripts
  int id = 0;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // window rectangle: screen pixels for top-level windows, parent client for children
  SIZE client{};
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // in template order, which is the tab order
  HINSTANCE instance = nullptr;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  bool minimized = false;
  bool topmost = false;
  bool needsPaint = false;
  bool destroyed = false;
  HWND lastFocus = nullptr;  // top-level windows: the child that had the focus
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  HMENU systemMenu = nullptr;
  WORD imageId = 0;  // statics from a template: the picture to load

  ButtonState button;
  EditState edit;
  ListState list;
  ComboState combo;
  StaticState image;
  DialogState dialog;

  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  bool isChild() const { return (style & WS_CHILD) != 0; }
  DWORD buttonType() const { return style & BS_TYPEMASK; }
};

// Lookup; nullptr for a handle that is not (or no longer) a window.
Window* find(HWND hwnd);
Window& create(std::unique_ptr<Window> window);
// Removes the window from the table; the object itself is freed at the next safe point.
void release(HWND hwnd);
void collectGarbage();
std::vector<HWND> topLevelWindows();

HWND topLevelOf(HWND hwnd);
// Whether the user can reach a window now: it and every window it lies in shown and
// enabled, and its top-level window not minimised (unless `evenMinimised`: the taskbar
// and the system menu reach a minimised window). When not, `why` says what stands in
// the way ("player is disabled").
bool reachable(HWND hwnd, std::string* why = nullptr, bool evenMinimised = false);
void notify(HWND hwnd, Change what);  // tells the screen

// Window procedures of the built-in classes.
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);

// Sends WM_COMMAND with a notification code to the control's parent.
void notifyParent(HWND control, WORD code);
// Sets a window's text without notifications (the caller sends what its class sends).
void storeText(Window& w, std::string text);

}  // namespace rd::user
