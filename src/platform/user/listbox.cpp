// LISTBOX with single selection. Selecting by message sends nothing; a press selects the
// line under the mouse and takes the capture, the release lets it go and sends
// LBN_SELCHANGE; a double click then LBN_DBLCLK. Its scroll bar sets the first line shown.
#include <algorithm>

#include "platform/user/internal.h"
#include "platform/user/linelist.h"

namespace rd::user {
namespace {

struct ListBoxState final : LineListState {
  // Set by the press and cleared by the release, which sends LBN_SELCHANGE if it finds it set.
  bool pressed = false;  // a press on a line awaits its release
};

std::unique_ptr<ControlState> makeState(const CreateArgs&) { return std::make_unique<ListBoxState>(); }

// Counts whole lines: a client area 100 high with lines of 13 shows 7. At least 1, so paging and
// scrolling have a line to work with even in a very low window.
int visibleLines(HWND h) {
  Window* w = find(h);
  return std::max(1, static_cast<int>(w ? w->client.cy : 0) / lineHeight(h));
}

void changed(HWND h) {
  tellScreen(h, Change::State);
  invalidate(h, false);
}

// The line selected and scrolled into view, also when it was selected already.
void select(HWND h, int line) {
  ListBoxState* s = stateOf<ListBoxState>(h);
  if (!s) return;
  int top = s->list.top();
  bool moved = s->list.select(line);
  s->list.scrollTo(line, visibleLines(h));
  // The top is compared as well, because selecting the already selected line may still scroll it
  // back into view. No notification goes out here; the handlers of user input send it themselves.
  if (moved || s->list.top() != top) changed(h);
}

void selChange(HWND h) {
  Window* w = find(h);
  if (w && (w->style & LBS_NOTIFY)) sendCommand(h, LBN_SELCHANGE);
}

int lineAt(HWND h, LPARAM pos) {
  ListBoxState* s = stateOf<ListBoxState>(h);
  return s ? s->list.lineAt(pointOf(pos).y, lineHeight(h)) : -1;
}

// Asks the dialog manager to leave the arrow keys and characters to the list, which moves its
// selection by them.
UINT dialogCode(const Window&) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
UINT colorMessage(const Window&) { return WM_CTLCOLORLISTBOX; }

// The selected line.
std::string shown(const Window& w) {
  const ListBoxState* s = stateOf<ListBoxState>(w.handle);
  return s ? s->list.text(s->list.selection()) : "";
}

LRESULT listBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  ListBoxState* s = stateOf<ListBoxState>(h);
  // A window without this state gets the default processing; a handle that is no longer a window
  // gets 0.
  if (!w || !s) return w ? DefWindowProcA(h, msg, wParam, lParam) : 0;
  LineList& list = s->list;
  int count = list.count();
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // LB_INSERTSTRING with -1 appends without sorting, even under LBS_SORT; only LB_ADDSTRING
      // sorts.
      int at = msg == LB_INSERTSTRING ? static_cast<int>(static_cast<INT_PTR>(wParam)) : -1;
      at = list.insert(at, std::move(text), msg == LB_ADDSTRING && (w->style & LBS_SORT));
      if (at < 0) return LB_ERR;
      changed(h);
      return at;
    }
    case LB_DELETESTRING:
      if (wParam >= static_cast<WPARAM>(count)) return LB_ERR;
      list.erase(static_cast<int>(wParam));
      changed(h);
      // Read again from the list, since `count` was taken before the deletion.
      return list.count();
    case LB_RESETCONTENT:
      list.clear();
      changed(h);
      return 0;
    case LB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      // Any index out of range, -1 included, clears the selection and returns LB_ERR, so a program
      // that clears it on purpose gets LB_ERR too.
      if (i < 0 || i >= count) {
        select(h, -1);
        return LB_ERR;
      }
      select(h, i);
      return i;
    }
    case LB_GETCURSEL:
      return list.selection() >= 0 ? list.selection() : LB_ERR;
    case LB_GETTEXT:
      return list.copy(wParam, lParam);
    case LB_GETTEXTLEN:
      return list.length(wParam);
    case LB_GETCOUNT:
      return count;
    case LB_SELECTSTRING: {
      int i = list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
      if (i < 0) return LB_ERR;
      select(h, i);
      return i;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      int i = list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                        msg == LB_FINDSTRINGEXACT);
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETTOPINDEX:
      return list.top();
    case LB_SETTOPINDEX:
      if (wParam >= static_cast<WPARAM>(count) && count > 0) return LB_ERR;
      list.setTop(static_cast<int>(wParam));
      tellScreen(h, Change::State);
      return 0;
    case WM_VSCROLL:
      if (list.scroll(wParam)) tellScreen(h, Change::State);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      // Moving the focus sends messages and notifications to the program, whose handlers may
      // destroy this window.
      if (find(h) == nullptr) return 0;
      int line = lineAt(h, lParam);
      if (line >= 0) select(h, line);
      if ((s = stateOf<ListBoxState>(h)) == nullptr) return 0;
      // A press below the last line leaves the selection alone and its release sends nothing, yet
      // the capture is taken either way, so that the release comes here even when the mouse has
      // left the list.
      s->pressed = line >= 0;
      SetCapture(h);
      return 0;
    }
    case WM_LBUTTONUP:
      // The capture goes before the notification, so the parent's handler runs without it. The
      // state is then looked up afresh, in case the window went meanwhile.
      if (GetCapture() == h) ReleaseCapture();
      if ((s = stateOf<ListBoxState>(h)) != nullptr && s->pressed) {
        // Cleared before the parent is told, since its handler may destroy the list. The
        // notification is sent even when the press hit the line already selected.
        s->pressed = false;
        selChange(h);
      }
      return 0;
    // `pressed` is not set here, so the release that ends a double click sends no second
    // LBN_SELCHANGE.
    case WM_LBUTTONDBLCLK: {
      int line = lineAt(h, lParam);
      if (line >= 0) {
        select(h, line);
        if (w->style & LBS_NOTIFY) sendCommand(h, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      std::optional<int> line = list.moved(static_cast<UINT>(wParam), visibleLines(h));
      if (!line) return DefWindowProcA(h, msg, wParam, lParam);
      // A key that can't move the selection, such as Down on the last line, sends no notification.
      if (*line != list.selection()) {
        select(h, *line);
        selChange(h);
      }
      return 0;
    }
    case WM_CHAR: {
      char text[2] = {static_cast<char>(wParam), '\0'};
      // Searching from the selection makes a repeated letter step through its lines: in "Ann",
      // "Bob", "Al" with "Ann" selected, "a" goes to "Al", and again back to "Ann". A sole match
      // wraps to itself and sends nothing.
      int line = list.find(list.selection(), text, false);
      if (line >= 0 && line != list.selection()) {
        select(h, line);
        selChange(h);
      }
      return 0;
    }
    case WM_SETFOCUS:
      if (w->style & LBS_NOTIFY) sendCommand(h, LBN_SETFOCUS);
      invalidate(h, false);
      return 0;
    case WM_KILLFOCUS:
      if (w->style & LBS_NOTIFY) sendCommand(h, LBN_KILLFOCUS);
      invalidate(h, false);
      return 0;
    case WM_GETDLGCODE:
      return dialogCode(*w);
    case WM_PAINT:
      paintWithParentColors(h, colorMessage(*w));
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace

// A const object at namespace scope is private to its file in C++ unless declared extern, and the
// class list in classes.cpp has to reach this one.
extern const WindowClass kListBoxClass{WC_LISTBOX, listBoxProc, makeState, dialogCode, colorMessage, shown};

}  // namespace rd::user
