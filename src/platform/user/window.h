// The window object: every window and control of the program is one of these, kept on the
// UI thread. What every window has is here; what a built-in class adds (a button's check
// state, a list's lines) is that class's own state, defined in its file. Screens read
// windows through view.h; the Win32 functions of this folder are the only writers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/user.h"
#include "platform/user/screen.h"

namespace rd::user {

// A built-in class (its descriptor, in its own file; internal.h).
struct WindowClass;

// The state a built-in class keeps for each of its windows (ButtonState in button.cpp,
// ListBoxState in listbox.cpp, ...).
struct ControlState {
  virtual ~ControlState() = default;
};

struct Window {
  HWND handle = nullptr;
  const WindowClass* builtin = nullptr;  // null for a class of the program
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
  // Minimised where the program hid it, since no notification area shows its tray icon.
  bool minimizedForTray = false;
  bool needsPaint = false;
  bool destroyed = false;
  HWND lastFocus = nullptr;  // top-level windows: the child that had the focus
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  HMENU systemMenu = nullptr;
  std::unique_ptr<ControlState> state;  // null for windows of no built-in class

  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  bool isChild() const { return (style & WS_CHILD) != 0; }
  DWORD buttonType() const { return style & BS_TYPEMASK; }
};

}  // namespace rd::user
