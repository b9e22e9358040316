// The default processing of window messages.
#include <algorithm>
#include <cstring>

#include "platform/api/gdi.h"
#include "platform/user/internal.h"
#include "platform/user/recorder.h"

namespace rd::user {
namespace {

// Answers the messages that a window procedure leaves alone. DefWindowProcA handles text, icons,
// painting and colours directly from the Window, and hands WM_SYSCOMMAND to systemCommand, which
// shows, closes or moves the window or runs its system menu. Keyboard shortcuts and menu choices
// come back as posted WM_SYSCOMMAND messages, so the window's own procedure sees them first.
// Messages without a case give 0.
LRESULT defaultColors(HDC dc, UINT msg) {
  bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  int bk = field ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(bk));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(bk));
}

LRESULT systemCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  // Windows keeps the low four bits for its own use, so they are masked off: 0xF012 becomes
  // 0xF010, which is SC_MOVE.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE: showWindow(hwnd, SW_MINIMIZE); break;
    case SC_RESTORE: showWindow(hwnd, SW_RESTORE); break;
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU: {
      // The system menu, offered by the screen where the window manager has none: at the
      // mouse for a click, below the caption from the keyboard.
      Window* w = find(hwnd);
      HMENU menu = systemMenuOf(hwnd, true);
      if (!w || !menu) break;
      POINT at{w->rect.left, w->rect.top + screen().captionHeight()};
      if ((command & 0xFFF0) == SC_MOUSEMENU) at = pointOf(lParam);
      UINT chosen = runMenuLoop(menu, at.x, at.y, 0, nullptr);
      // Posted, so the command runs after the menu loop is over, and through the window's own
      // procedure.
      if (chosen) PostMessageA(hwnd, WM_SYSCOMMAND, chosen, 0);
      break;
    }
    case SC_MOVE:
    case SC_SIZE: {
      // Windows' own move loop is the window manager's here; Size only where the window
      // has a sizing border.
      Window* w = find(hwnd);
      bool size = (command & 0xFFF0) == SC_SIZE;
      if (w && !w->isChild() && w->visible() && !w->minimized && (!size || (w->style & WS_THICKFRAME)))
        screen().moveOrSize(hwnd, size);
      break;
    }
    default: break;  // maximising is the window manager's
  }
  return 0;
}

}  // namespace
}  // namespace rd::user

using namespace rd::user;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  recorder::note(recorder::Way::DefWindow, hwnd, msg, wParam, lParam);
  Window* w = find(hwnd);
  if (!w) return 0;
  // For the colour messages wParam carries the device context, and the result is the background
  // brush.
  if (isCtlColorMessage(msg)) return defaultColors(reinterpret_cast<HDC>(wParam), msg);
  switch (msg) {
    case WM_SETTEXT:
      storeText(*w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      // One byte is kept for the terminator: with the text "Hello" and a size of 4, n is 3, the
      // buffer gets "Hel" and the result is 3.
      int n = std::min<int>(size - 1, static_cast<int>(w->text.size()));
      std::memcpy(buffer, w->text.data(), static_cast<size_t>(n));
      buffer[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return systemCommand(hwnd, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      if (lParam) movedOrSized(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 arrives at the control with the focus, but it is the top-level window that closes.
      if (wParam == VK_F4) PostMessageA(topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCHAR:
      if (wParam == ' ') PostMessageA(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F1) SendMessageA(hwnd, WM_HELP, 0, 0);
      return 0;
    case WM_HELP:
      // Help climbs one parent at a time, giving each parent's procedure a chance to answer, until
      // a window that is not a child ends it with TRUE.
      if (w->isChild() && w->parent) return SendMessageA(w->parent, WM_HELP, wParam, lParam);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing to draw, the pair is needed: it validates the update region, and a
      // region left invalid would bring WM_PAINT again.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
      return TRUE;
    case WM_QUERYOPEN:
      return TRUE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(w->iconBig);
    case WM_SETICON: {
      HICON icon = reinterpret_cast<HICON>(lParam);
      // A reference, so that one exchange serves both icons; the caller gets the previous icon
      // back.
      HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = icon;
      tellScreen(hwnd, rd::Change::Image);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_LBUTTONDOWN:
      if (!w->isChild()) activate(hwnd);
      return 0;
    default:
      return 0;
  }
}
