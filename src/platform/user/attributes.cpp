// What a window holds for the program: its text, and the window longs (id, styles,
// procedure, user data, and a dialog's own).
#include "platform/api/kernel.h"
#include "platform/user/internal.h"

namespace rd::user {

// Equal text returns early, so the screen is told only of a real change. This sends no message
// itself; the button's WM_SETTEXT case, for one, calls it to keep the new text.
void storeText(Window& w, std::string text) {
  if (w.text == text) return;
  w.text = std::move(text);
  tellScreen(w.handle, Change::Text);
}

}  // namespace rd::user

using namespace rd::user;

// The window's own procedure answers, so a control can supply text that isn't in `w.text`: a combo
// box copies its selected entry, at most maxCount - 1 characters plus the terminating zero.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!find(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }

// A result of 0 may be a stored value as well as a failure.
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
  // Indexes not handled above may be a dialog's own; an empty result makes the index an invalid
  // parameter.
  if (auto value = dialogLong(hwnd, index)) return *value;
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = find(hwnd);
  if (!w) return 0;
  // Read before the switch overwrites it, and through the getter so that a dialog's longs yield
  // their old value too.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_ID: w->id = static_cast<int>(value); return old;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); tellScreen(hwnd, rd::Change::State); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    default: break;
  }
  setDialogLong(hwnd, index, value);
  return old;
}
