// Where windows are: the frame around a top-level window's client area, the client size
// that follows from the window rectangle, points from one window's client area to the
// screen and back, SetWindowPos and the rectangle queries.
#include <algorithm>

#include "platform/base/trace.h"
#include "platform/user/internal.h"

namespace rd::user {

Frame frameOf(DWORD style, bool dialog) {
  Frame f;
  if ((style & WS_CAPTION) == WS_CAPTION || (style & (WS_DLGFRAME | WS_THICKFRAME)) || (dialog && (style & DS_MODALFRAME)))
    f.border = screen().frameWidth();
  else if (style & WS_BORDER)
    f.border = 1;
  if ((style & WS_CAPTION) == WS_CAPTION) f.caption = screen().captionHeight();
  return f;
}

void setClientFromRect(Window& w) {
  Frame f = w.isChild() ? Frame{} : frameOf(w.style, isDialog(w));
  w.client = SIZE{std::max<LONG>(0, w.rect.right - w.rect.left - 2 * f.border),
                  std::max<LONG>(0, w.rect.bottom - w.rect.top - 2 * f.border - f.caption)};
}

POINT clientToScreen(HWND hwnd, POINT at) {
  for (Window* w = find(hwnd); w; w = w->isChild() ? find(w->parent) : nullptr) {
    Frame f = w->isChild() ? Frame{} : frameOf(w->style, isDialog(*w));
    at.x += w->rect.left + f.border;
    at.y += w->rect.top + f.border + f.caption;
  }
  return at;
}

POINT screenToClient(HWND hwnd, POINT at) {
  POINT origin = clientToScreen(hwnd, POINT{0, 0});
  return POINT{at.x - origin.x, at.y - origin.y};
}

POINT pointOf(LPARAM lParam) {
  auto bits = static_cast<DWORD_PTR>(lParam);
  return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

LPARAM lParamOf(POINT at) { return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)); }

bool inClient(HWND hwnd, POINT at) {
  Window* w = find(hwnd);
  return w && at.x >= 0 && at.y >= 0 && at.x < w->client.cx && at.y < w->client.cy;
}

}  // namespace rd::user

using namespace rd::user;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      w->topmost = insertAfter == HWND_TOPMOST;
      if (rd::trace::enabled()) rd::trace::event(std::string("topmost ") + (w->topmost ? "yes" : "no"));
      tellScreen(hwnd, rd::Change::Topmost);
    }
  }
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
      r.right += x - r.left;
      r.bottom += y - r.top;
      r.left = x;
      r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      r.right = r.left + cx;
      r.bottom = r.top + cy;
    }
    w->rect = r;
    if (!w->minimized) setClientFromRect(*w);
    tellScreen(hwnd, rd::Change::Geometry);
  }
  if (flags & SWP_SHOWWINDOW) {
    if (rd::trace::enabled()) rd::trace::event("show " + windowName(hwnd) + " SW_SHOW");
    showWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  } else if (flags & SWP_HIDEWINDOW) {
    showWindow(hwnd, SW_HIDE);
  }
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.cx, w->client.cy};
  return TRUE;
}
