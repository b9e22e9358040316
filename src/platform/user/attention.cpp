// Asking for the user's attention: FlashWindow goes to the screen (and the transcript);
// MessageBeep makes no sound here.
#include "platform/base/trace.h"
#include "platform/user/internal.h"

BOOL FlashWindow(HWND hwnd, BOOL) {
  if (!rd::user::find(hwnd)) return FALSE;
  if (rd::trace::enabled()) rd::trace::event("flash " + rd::user::windowName(hwnd));
  rd::screen().flash(hwnd);
  return FALSE;
}

BOOL MessageBeep(UINT) { return TRUE; }
