// COMBOBOX as a drop-down list: CBS_SORT keeps entries in case-insensitive order, the
// window text is the selected entry. Its client area is the closed box at the top and,
// below it, the dropped list (as many lines as the template's height leaves room for).
// A press on the closed box drops the list and takes the capture; while it is dropped, a
// release on an entry takes it, a press on the box takes the highlighted entry and a
// press outside cancels. The keyboard: F4, Alt+Down and Alt+Up drop and close the list,
// the arrows, Home, End, the page keys and a typed letter move the selection whether it
// is dropped or not; while it is dropped, Enter takes the entry and Esc (or the loss of
// the focus) cancels, which puts back the entry selected when it dropped.
#include <algorithm>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/linelist.h"

namespace rd::user {
namespace {

struct ComboBoxState final : LineListState {
  bool dropped = false;
  int limit = 0;
  int selectionWhenDropped = -1;
};

std::unique_ptr<ControlState> makeState(const CreateArgs&) { return std::make_unique<ComboBoxState>(); }

const char* notificationName(WORD code) {
  switch (code) {
    case CBN_SELCHANGE: return "CBN_SELCHANGE";
    case CBN_SETFOCUS: return "CBN_SETFOCUS";
    case CBN_KILLFOCUS: return "CBN_KILLFOCUS";
    case CBN_DROPDOWN: return "CBN_DROPDOWN";
    case CBN_CLOSEUP: return "CBN_CLOSEUP";
    case CBN_SELENDOK: return "CBN_SELENDOK";
    case CBN_SELENDCANCEL: return "CBN_SELENDCANCEL";
    default: return "CBN_?";
  }
}

// sendCommand, with its transcript line.
void sendTracedCommand(HWND h, WORD code) {
  if (rd::trace::enabled()) rd::trace::event("combo " + controlName(h) + " " + notificationName(code));
  sendCommand(h, code);
}

int droppedLines(HWND h) {
  Window* w = find(h);
  return std::max(1, (static_cast<int>(w ? w->client.cy : 0) - comboBoxHeight(h)) / lineHeight(h));
}

// The entry selected; a dropped list shows it.
void select(HWND h, int index) {
  ComboBoxState* s = stateOf<ComboBoxState>(h);
  if (!s) return;
  int top = s->list.top();
  bool moved = s->list.select(index);
  if (s->dropped) s->list.scrollTo(index, droppedLines(h));
  if (moved || s->list.top() != top) tellScreen(h, Change::State);
  if (!moved) return;
  tellScreen(h, Change::Text);
  invalidate(h, false);
}

void setDropped(HWND h, bool dropped) {
  ComboBoxState* s = stateOf<ComboBoxState>(h);
  if (!s || s->dropped == dropped) return;
  s->dropped = dropped;
  if (dropped) {
    s->selectionWhenDropped = s->list.selection();
    s->list.scrollTo(s->list.selection(), droppedLines(h));
    SetCapture(h);
  } else if (GetCapture() == h) {
    ReleaseCapture();
  }
  if (!find(h)) return;
  tellScreen(h, Change::State);
  sendTracedCommand(h, dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
}

// The user closes the dropped list: taking the highlighted entry, or cancelling, which
// puts back the entry that was selected when it dropped.
void closeList(HWND h, bool take) {
  ComboBoxState* s = stateOf<ComboBoxState>(h);
  if (!s || !s->dropped) return;
  if (!take) select(h, s->selectionWhenDropped);
  sendTracedCommand(h, take ? CBN_SELENDOK : CBN_SELENDCANCEL);
  setDropped(h, false);
}

// F4, Alt+Down, Alt+Up: the list drops, or closes taking the highlighted entry.
void toggleList(HWND h) {
  if (comboDropped(h)) closeList(h, true);
  else setDropped(h, true);
}

// What lies under a point of the client area: the closed box, an entry of the dropped
// list (or its empty end, -1), or nothing of the control.
enum class Part { Box, Entry, Outside };
Part partAt(HWND h, POINT at, int* entry) {
  Window* w = find(h);
  ComboBoxState* s = stateOf<ComboBoxState>(h);
  int box = comboBoxHeight(h), height = lineHeight(h);
  if (!w || !s || at.x < 0 || at.x >= w->client.cx || at.y < 0) return Part::Outside;
  if (at.y < box) return Part::Box;
  if (!s->dropped || at.y >= box + droppedLines(h) * height) return Part::Outside;
  *entry = s->list.lineAt(at.y - box, height);
  return Part::Entry;
}

// The user changed the selection (list pick or keyboard); a dropped list shows it.
void userSelect(HWND h, int index) {
  ComboBoxState* s = stateOf<ComboBoxState>(h);
  if (!s || index < 0 || index >= s->list.count()) return;
  bool changedSel = s->list.selection() != index;
  select(h, index);
  if (changedSel) sendTracedCommand(h, CBN_SELCHANGE);
}

UINT dialogCode(const Window&) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
UINT colorMessage(const Window&) { return WM_CTLCOLORLISTBOX; }

LRESULT comboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  ComboBoxState* s = stateOf<ComboBoxState>(h);
  if (!w || !s) return w ? DefWindowProcA(h, msg, wParam, lParam) : 0;
  LineList& list = s->list;
  int count = list.count();
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      int at = msg == CB_INSERTSTRING ? static_cast<int>(static_cast<INT_PTR>(wParam)) : -1;
      at = list.insert(at, std::move(text), msg == CB_ADDSTRING && (w->style & CBS_SORT));
      if (at < 0) return CB_ERR;
      tellScreen(h, Change::State);
      return at;
    }
    case CB_DELETESTRING:
      if (wParam >= static_cast<WPARAM>(count)) return CB_ERR;
      list.erase(static_cast<int>(wParam));
      tellScreen(h, Change::State);
      return list.count();
    case CB_RESETCONTENT:
      list.clear();
      tellScreen(h, Change::State);
      tellScreen(h, Change::Text);
      return CB_OKAY;
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return list.selection() >= 0 ? list.selection() : CB_ERR;
    case CB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= count) {
        select(h, -1);
        return CB_ERR;
      }
      select(h, i);
      return i;
    }
    case CB_GETLBTEXT:
      return list.copy(wParam, lParam);
    case CB_GETLBTEXTLEN:
      return list.length(wParam);
    case CB_SELECTSTRING: {
      int i = list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
      if (i < 0) return CB_ERR;
      select(h, i);
      return i;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
      int i = list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                        msg == CB_FINDSTRINGEXACT);
      return i < 0 ? CB_ERR : i;
    }
    case CB_SHOWDROPDOWN:
      setDropped(h, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped ? TRUE : FALSE;
    case CB_LIMITTEXT:
      s->limit = static_cast<int>(wParam);
      return TRUE;
    case WM_GETTEXT: {
      std::string text = list.text(list.selection());
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      int n = std::min<int>(size - 1, static_cast<int>(text.size()));
      std::memcpy(buffer, text.data(), static_cast<size_t>(n));
      buffer[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(list.text(list.selection()).size());
    case WM_SETTEXT: {
      int i = list.find(-1, reinterpret_cast<LPCSTR>(lParam), true);
      if (i < 0) return CB_ERR;
      select(h, i);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!s->dropped) {
        if (GetFocus() != h) SetFocus(h);
        if (stateOf<ComboBoxState>(h)) setDropped(h, true);
        return 0;
      }
      int entry = -1;
      Part part = partAt(h, pointOf(lParam), &entry);
      if (part != Part::Entry) closeList(h, part == Part::Box);
      return 0;
    }
    case WM_LBUTTONUP: {
      int entry = -1;
      if (!s->dropped || partAt(h, pointOf(lParam), &entry) != Part::Entry || entry < 0) return 0;
      // A click on an entry of the dropped list.
      userSelect(h, entry);
      closeList(h, true);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the list closes, as it does when the focus goes.
      if (s->dropped && reinterpret_cast<HWND>(lParam) != h) closeList(h, false);
      return 0;
    case WM_VSCROLL:
      if (list.scroll(wParam)) tellScreen(h, Change::State);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_F4:
          toggleList(h);
          return 0;
        case VK_RETURN:
        case VK_ESCAPE:
          // They reach the combo box only while its list is dropped (WM_GETDLGCODE).
          closeList(h, wParam == VK_RETURN);
          return 0;
        default:
          if (std::optional<int> to = list.moved(static_cast<UINT>(wParam), droppedLines(h))) {
            userSelect(h, *to);
            return 0;
          }
          return DefWindowProcA(h, msg, wParam, lParam);
      }
    case WM_SYSKEYDOWN:
      if ((wParam == VK_DOWN || wParam == VK_UP) && (lParam & (LPARAM{1} << 29))) {
        toggleList(h);
        return 0;
      }
      return DefWindowProcA(h, msg, wParam, lParam);
    case WM_CHAR: {
      // The next entry that begins with a typed character (Enter's and Esc's are none).
      if (static_cast<unsigned char>(wParam) < 0x20) return 0;
      char text[2] = {static_cast<char>(wParam), '\0'};
      userSelect(h, list.find(list.selection(), text, false));
      return 0;
    }
    case WM_SETFOCUS:
      sendTracedCommand(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      closeList(h, false);
      if (find(h)) sendTracedCommand(h, CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE: {
      // While the list is dropped, Enter and Esc are the list's, not the dialog's.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      bool listKey = key && key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE);
      return dialogCode(*w) | (s->dropped && listKey ? DLGC_WANTALLKEYS : 0);
    }
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace

extern const WindowClass kComboBoxClass{WC_COMBOBOX, comboBoxProc, makeState, dialogCode, colorMessage, nullptr};

int comboBoxHeight(HWND combo) { return lineHeight(combo) + 8; }

bool comboDropped(HWND combo) {
  const ComboBoxState* s = stateOf<ComboBoxState>(combo);
  return s && s->dropped;
}

}  // namespace rd::user
