// The mouse capture: one window of the thread that gets the mouse's messages wherever the
// mouse is, until it lets go. A window that loses it hears WM_CAPTURECHANGED.
#include "platform/user/internal.h"

namespace {
HWND captureWindow = nullptr;
}

HWND GetCapture() { return rd::user::find(captureWindow) ? captureWindow : nullptr; }

HWND SetCapture(HWND hwnd) {
  HWND old = GetCapture();
  if (!rd::user::find(hwnd)) return old;
  captureWindow = hwnd;
  if (old && old != hwnd) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = GetCapture();
  captureWindow = nullptr;
  if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

namespace rd::user {

void releaseCaptureWithin(HWND hwnd) {
  HWND capture = GetCapture();
  if (capture && (capture == hwnd || IsChild(hwnd, capture))) ReleaseCapture();
}

}  // namespace rd::user
