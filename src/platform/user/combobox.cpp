// COMBOBOX as a drop-down list: CBS_SORT keeps entries in case-insensitive order, the
// window text is the selected entry.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"

namespace rd::user {
namespace {

void select(HWND h, int index) {
  Window* w = find(h);
  if (!w || w->combo.sel == index) return;
  w->combo.sel = index;
  notify(h, Change::State);
  notify(h, Change::Text);
  invalidate(h, false);
}

void setDropped(HWND h, bool dropped) {
  Window* w = find(h);
  if (!w || w->combo.dropped == dropped) return;
  w->combo.dropped = dropped;
  notify(h, Change::State);
  notifyParent(h, dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
}

std::string selectedText(const Window& w) {
  if (w.combo.sel < 0 || w.combo.sel >= static_cast<int>(w.combo.entries.size())) return "";
  return w.combo.entries[static_cast<size_t>(w.combo.sel)];
}

// The user changed the selection (list pick or keyboard).
void userSelect(HWND h, int index) {
  Window* w = find(h);
  if (!w || index < 0 || index >= static_cast<int>(w->combo.entries.size())) return;
  bool changedSel = w->combo.sel != index;
  select(h, index);
  if (changedSel) notifyParent(h, CBN_SELCHANGE);
}

}  // namespace

LRESULT comboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  if (!w) return 0;
  auto& entries = w->combo.entries;
  int count = static_cast<int>(entries.size());
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      int at = count;
      if (msg == CB_INSERTSTRING) {
        int i = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (i > count) return CB_ERR;
        if (i >= 0) at = i;
      } else if (w->style & CBS_SORT) {
        at = 0;
        while (at < count && strcasecmp(entries[static_cast<size_t>(at)].c_str(), text.c_str()) <= 0) ++at;
      }
      entries.insert(entries.begin() + at, std::move(text));
      if (w->combo.sel >= at) ++w->combo.sel;
      notify(h, Change::State);
      return at;
    }
    case CB_DELETESTRING: {
      if (wParam >= entries.size()) return CB_ERR;
      int i = static_cast<int>(wParam);
      entries.erase(entries.begin() + i);
      if (w->combo.sel == i) w->combo.sel = -1;
      else if (w->combo.sel > i) --w->combo.sel;
      notify(h, Change::State);
      return static_cast<LRESULT>(entries.size());
    }
    case CB_RESETCONTENT:
      entries.clear();
      w->combo.sel = -1;
      notify(h, Change::State);
      notify(h, Change::Text);
      return CB_OKAY;
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return w->combo.sel >= 0 ? w->combo.sel : CB_ERR;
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
      return copyLine(entries, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return wParam < entries.size() ? static_cast<LRESULT>(entries[wParam].size()) : CB_ERR;
    case CB_SELECTSTRING: {
      int i = findLine(entries, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
      if (i < 0) return CB_ERR;
      select(h, i);
      return i;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
      int i = findLine(entries, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                       msg == CB_FINDSTRINGEXACT);
      return i < 0 ? CB_ERR : i;
    }
    case CB_SHOWDROPDOWN:
      setDropped(h, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return w->combo.dropped ? TRUE : FALSE;
    case CB_LIMITTEXT:
      w->combo.limit = static_cast<int>(wParam);
      return TRUE;
    case kComboPick: {
      // A click on an entry of the dropped list.
      userSelect(h, static_cast<int>(wParam));
      if (find(h)) notifyParent(h, CBN_SELENDOK);
      setDropped(h, false);
      return 0;
    }
    case WM_GETTEXT: {
      std::string text = selectedText(*w);
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      int n = std::min<int>(size - 1, static_cast<int>(text.size()));
      std::memcpy(buffer, text.data(), static_cast<size_t>(n));
      buffer[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(selectedText(*w).size());
    case WM_SETTEXT: {
      int i = findLine(entries, -1, reinterpret_cast<LPCSTR>(lParam), true);
      if (i < 0) return CB_ERR;
      select(h, i);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      if (find(h)) setDropped(h, !w->combo.dropped);
      return 0;
    case WM_KEYDOWN: {
      int i = w->combo.sel;
      if (wParam == VK_DOWN) i = std::min(count - 1, i + 1);
      else if (wParam == VK_UP) i = std::max(0, i - 1);
      else return DefWindowProcA(h, msg, wParam, lParam);
      userSelect(h, i);
      return 0;
    }
    case WM_CHAR: {
      char text[2] = {static_cast<char>(wParam), '\0'};
      userSelect(h, findLine(entries, w->combo.sel, text, false));
      return 0;
    }
    case WM_SETFOCUS:
      notifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      setDropped(h, false);
      notifyParent(h, CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace rd::user
