// The built-in classes: the one list of them, and what the rest of the layer asks of a
// window's class. Each class describes itself in its own file; a new one is its file
// and a line here.
#include <strings.h>

#include "platform/user/internal.h"

namespace rd::user {

extern const WindowClass kDialogClass, kButtonClass, kEditClass, kListBoxClass, kComboBoxClass, kStaticClass;

namespace {

const WindowClass* const kClasses[] = {&kDialogClass,  &kButtonClass,   &kEditClass,
                                       &kListBoxClass, &kComboBoxClass, &kStaticClass};

std::string windowText(HWND hwnd) {
  char buffer[1024];
  int n = GetWindowTextA(hwnd, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

const WindowClass* builtinClass(const std::string& name) {
  for (const WindowClass* c : kClasses)
    if (strcasecmp(c->name, name.c_str()) == 0) return c;
  return nullptr;
}

UINT dialogCodeOf(HWND hwnd) {
  const Window* w = find(hwnd);
  return w && w->builtin && w->builtin->dialogCode ? w->builtin->dialogCode(*w) : 0;
}

UINT colorMessageOf(const Window& w) {
  return w.builtin && w.builtin->colorMessage ? w.builtin->colorMessage(w) : WM_CTLCOLORSTATIC;
}

std::string shownValue(HWND control) {
  const Window* w = find(control);
  if (!w) return "";
  return w->builtin && w->builtin->shown ? w->builtin->shown(*w) : windowText(control);
}

}  // namespace rd::user
