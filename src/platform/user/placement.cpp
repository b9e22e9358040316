// Where windows are: the frame around a top-level window's client area, the client size
// that follows from the window rectangle, points from one window's client area to the
// screen and back, moving a window with the messages that tell it, SetWindowPos and the
// rectangle queries.
#include <algorithm>

#include "platform/base/trace.h"
#include "platform/user/internal.h"

namespace rd::user {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so it is compared whole; testing for any bit
// would give a plain bordered window a caption. DS_MODALFRAME counts for dialogs only, as the low
// style bits mean something else in other window classes.
Frame frameOf(DWORD style, bool dialog) {
  Frame f;
  if ((style & WS_CAPTION) == WS_CAPTION || (style & (WS_DLGFRAME | WS_THICKFRAME)) || (dialog && (style & DS_MODALFRAME)))
    f.border = screen().frameWidth();
  else if (style & WS_BORDER)
    f.border = 1;
  if ((style & WS_CAPTION) == WS_CAPTION) f.caption = screen().captionHeight();
  return f;
}

// Must follow each change of rect. A top-level window of 200 by 100 with border 3 and caption 18
// gets a client area of 194 by 76. A rectangle smaller than its frame gives 0, not a negative
// size; children have no frame here.
void setClientFromRect(Window& w) {
  Frame f = w.isChild() ? Frame{} : frameOf(w.style, isDialog(w));
  w.client = SIZE{std::max<LONG>(0, w.rect.right - w.rect.left - 2 * f.border),
                  std::max<LONG>(0, w.rect.bottom - w.rect.top - 2 * f.border - f.caption)};
}

// Climbs from the window to its top-level one, adding each offset. Point (1,1) in a child at
// (10,20), inside a window at (100,50) with border 3 and caption 18, becomes (114,92). For an
// unknown window the point comes back unchanged.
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

// The words pass through SHORT to keep their sign: 0xFFFF becomes -1, not 65535. Points left of or
// above a window occur while it has the mouse capture.
POINT pointOf(LPARAM lParam) {
  auto bits = static_cast<DWORD_PTR>(lParam);
  return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

// Each coordinate is cut to 16 bits, so only -32768 to 32767 survive the trip through pointOf.
LPARAM lParamOf(POINT at) { return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)); }

// The window procedure may alter pos during WM_WINDOWPOSCHANGING, so the new rectangle is worked
// out from pos and its flags, not from the arguments. Returns false when the window did not
// outlive the messages.
bool moveWindow(HWND hwnd, RECT to, HWND insertAfter, UINT flags) {
  Window* w = find(hwnd);
  if (!w) return false;
  WINDOWPOS pos{hwnd, insertAfter, to.left, to.top, to.right - to.left, to.bottom - to.top, flags};
  SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  // The handler may have destroyed the window, so the old pointer is not used again before this
  // lookup.
  if ((w = find(hwnd)) == nullptr) return false;
  RECT r = w->rect;
  if (!(pos.flags & SWP_NOMOVE)) r = RECT{pos.x, pos.y, pos.x + (r.right - r.left), pos.y + (r.bottom - r.top)};
  if (!(pos.flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + pos.cx, r.top + pos.cy};
  // What did not change is not told as changed.
  if (r.left == w->rect.left && r.top == w->rect.top) pos.flags |= SWP_NOMOVE;
  if (r.right - r.left == w->rect.right - w->rect.left && r.bottom - r.top == w->rect.bottom - w->rect.top)
    pos.flags |= SWP_NOSIZE;
  // When nothing changed, the rectangle is left alone and the screen is not told, but
  // WM_WINDOWPOSCHANGED still goes out with both flags set. A minimized window keeps its former
  // client size.
  if (!(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE)) {
    w->rect = r;
    if (!w->minimized) setClientFromRect(*w);
    tellScreen(hwnd, Change::Geometry);
  }
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return find(hwnd) != nullptr;
}

// Turns a finished change into WM_MOVE and then WM_SIZE, leaving out what the flags mark as
// unchanged. The window is looked up again in between, because the WM_MOVE handler may destroy it.
void movedOrSized(HWND hwnd, const WINDOWPOS& pos) {
  Window* w = find(hwnd);
  if (!w) return;
  // Where the client area now begins: on the screen, or in the parent's client area.
  POINT origin = w->isChild() ? POINT{w->rect.left, w->rect.top} : clientToScreen(hwnd, POINT{0, 0});
  if (!(pos.flags & SWP_NOMOVE)) SendMessageA(hwnd, WM_MOVE, 0, lParamOf(origin));
  if ((w = find(hwnd)) == nullptr || (pos.flags & SWP_NOSIZE)) return;
  SendMessageA(hwnd, WM_SIZE, w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(w->client.cx), static_cast<WORD>(w->client.cy)));
}

// Right and bottom edges are outside: a width of 100 takes x from 0 to 99.
bool inClient(HWND hwnd, POINT at) {
  Window* w = find(hwnd);
  return w && at.x >= 0 && at.y >= 0 && at.x < w->client.cx && at.y < w->client.cy;
}

}  // namespace rd::user

using namespace rd::user;

// Of the insertAfter values only HWND_TOPMOST and HWND_NOTOPMOST change anything here; others are
// just passed on in WINDOWPOS. The move messages are sent even with both SWP_NOMOVE and
// SWP_NOSIZE.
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
  RECT r = w->rect;
  // Moving keeps the size, and sizing then starts from the new corner, so the order of these two
  // steps matters.
  if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
  if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + cx, r.top + cy};
  // A window destroyed by its own handlers has nothing left to show or hide.
  if (!moveWindow(hwnd, r, insertAfter, flags)) return TRUE;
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
