// EDIT, single line: the user's typing and WM_SETTEXT tell the parent EN_UPDATE after the
// text has changed but before it shows, then EN_CHANGE after it shows.
#include <algorithm>

#include "platform/user/internal.h"

namespace rd::user {
namespace {

void clampSelection(Window& w) {
  int n = static_cast<int>(w.text.size());
  w.edit.selStart = std::clamp(w.edit.selStart, 0, n);
  w.edit.selEnd = std::clamp(w.edit.selEnd, 0, n);
}

// The text changed: tell the parent before and after the screen shows it.
void changed(HWND h, std::string text) {
  Window* w = find(h);
  if (!w) return;
  w->text = std::move(text);
  clampSelection(*w);
  notifyParent(h, EN_UPDATE);
  if (!find(h)) return;
  notify(h, Change::Text);
  invalidate(h, false);
  notifyParent(h, EN_CHANGE);
}

void replaceSelection(HWND h, const std::string& insert) {
  Window* w = find(h);
  if (!w) return;
  clampSelection(*w);
  int a = std::min(w->edit.selStart, w->edit.selEnd), b = std::max(w->edit.selStart, w->edit.selEnd);
  std::string text = w->text;
  text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), insert);
  if (static_cast<int>(text.size()) > w->edit.limit) {
    notifyParent(h, EN_MAXTEXT);
    return;
  }
  w->edit.selStart = w->edit.selEnd = a + static_cast<int>(insert.size());
  changed(h, std::move(text));
}

}  // namespace

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  if (!w) return 0;
  switch (msg) {
    case WM_SETTEXT: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (text == w->text) return TRUE;
      w->edit.selStart = w->edit.selEnd = 0;
      changed(h, std::move(text));
      return TRUE;
    }
    case WM_CHAR: {
      if (w->style & ES_READONLY) return 0;
      auto c = static_cast<unsigned char>(wParam);
      if (c == VK_BACK) {
        clampSelection(*w);
        if (w->edit.selStart == w->edit.selEnd) {
          if (w->edit.selStart == 0) return 0;
          w->edit.selStart -= 1;
        }
        replaceSelection(h, "");
      } else if (c >= 0x20) {
        replaceSelection(h, std::string(1, static_cast<char>(c)));
      }
      return 0;
    }
    case EM_SETSEL: {
      int n = static_cast<int>(w->text.size());
      int start = static_cast<int>(static_cast<INT_PTR>(wParam)), end = static_cast<int>(lParam);
      if (start == -1) {
        start = end = w->edit.selEnd;
      } else {
        if (end == -1 || end > n) end = n;
        if (start > n) start = n;
      }
      w->edit.selStart = start;
      w->edit.selEnd = end;
      clampSelection(*w);
      notify(h, Change::State);
      return 0;
    }
    case EM_GETSEL: {
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w->edit.selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(w->edit.selEnd);
      return MAKELONG(static_cast<WORD>(w->edit.selStart), static_cast<WORD>(w->edit.selEnd));
    }
    case EM_REPLACESEL:
      replaceSelection(h, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return 0;
    case EM_LIMITTEXT:
      w->edit.limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      if ((w = find(h)) != nullptr) {
        w->edit.selStart = w->edit.selEnd = static_cast<int>(w->text.size());
        notify(h, Change::State);
      }
      return 0;
    case WM_SETFOCUS:
      notifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_PAINT:
      paintWithParentColors(h, WM_CTLCOLOREDIT);
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace rd::user
