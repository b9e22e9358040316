// EDIT, single line: the user's typing and WM_SETTEXT tell the parent EN_UPDATE after the
// text has changed but before it shows, then EN_CHANGE after it shows.
#include <algorithm>

#include "platform/user/internal.h"

namespace rd::user {
namespace {

// Keeps the text, selection and limit of a one-line edit and reports changes to its parent.
// Typing, Backspace and EM_REPLACESEL go through replaceSelection, which checks the limit;
// WM_SETTEXT skips it and calls changed directly. Both paths meet in changed, which stores the
// text, brings the selection back into range and sends the notifications. The text itself lives in
// the Window, so the default handling of WM_GETTEXT finds it there.
struct EditState final : ControlState {
  int selStart = 0;
  int selEnd = 0;
  int limit = 30000;
};

std::unique_ptr<ControlState> makeState(const CreateArgs&) { return std::make_unique<EditState>(); }

void clampSelection(const Window& w, EditState& s) {
  int n = static_cast<int>(w.text.size());
  s.selStart = std::clamp(s.selStart, 0, n);
  s.selEnd = std::clamp(s.selEnd, 0, n);
}

// The text changed: tell the parent before and after the screen shows it.
void changed(HWND h, std::string text) {
  Window* w = find(h);
  EditState* s = stateOf<EditState>(h);
  if (!w || !s) return;
  // Stored before EN_UPDATE, so a parent that reads the text in its handler gets the new one.
  w->text = std::move(text);
  clampSelection(*w, *s);
  sendCommand(h, EN_UPDATE);
  // The handler may have destroyed the edit.
  if (!find(h)) return;
  tellScreen(h, Change::Text);
  invalidate(h, false);
  sendCommand(h, EN_CHANGE);
}

void replaceSelection(HWND h, const std::string& insert) {
  Window* w = find(h);
  EditState* s = stateOf<EditState>(h);
  if (!w || !s) return;
  clampSelection(*w, *s);
  // EM_SETSEL may store a start beyond the end, so the two are put in order here.
  int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
  std::string text = w->text;
  // With "abcd" and the selection from 1 to 3, inserting "X" gives "aXd" and puts the caret at 2.
  text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), insert);
  // An insertion that would pass the limit is refused whole, not cut to fit, and text and
  // selection stay as they were.
  if (static_cast<int>(text.size()) > s->limit) {
    sendCommand(h, EN_MAXTEXT);
    return;
  }
  s->selStart = s->selEnd = a + static_cast<int>(insert.size());
  changed(h, std::move(text));
}

UINT dialogCode(const Window&) { return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; }
// A read-only edit is coloured as a static text.
UINT colorMessage(const Window& w) { return (w.style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT; }

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  EditState* s = stateOf<EditState>(h);
  if (!w || !s) return w ? DefWindowProcA(h, msg, wParam, lParam) : 0;
  switch (msg) {
    case WM_SETTEXT: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // An equal text sends no notifications, so a parent that sets the same text again from
      // EN_CHANGE does not loop.
      if (text == w->text) return TRUE;
      s->selStart = s->selEnd = 0;
      changed(h, std::move(text));
      return TRUE;
    }
    case WM_CHAR: {
      if (w->style & ES_READONLY) return 0;
      auto c = static_cast<unsigned char>(wParam);
      if (c == VK_BACK) {
        clampSelection(*w, *s);
        if (s->selStart == s->selEnd) {
          if (s->selStart == 0) return 0;
          // An empty selection is widened by one character to the left: in "abc" with the caret at
          // 3, the range 2 to 3 is removed.
          s->selStart -= 1;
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
      // A start of -1 removes the selection and leaves the caret at its end; an end of -1 means
      // the end of the text.
      if (start == -1) {
        start = end = s->selEnd;
      } else {
        if (end == -1 || end > n) end = n;
        if (start > n) start = n;
      }
      s->selStart = start;
      s->selEnd = end;
      clampSelection(*w, *s);
      tellScreen(h, Change::State);
      return 0;
    }
    case EM_GETSEL: {
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s->selEnd);
      // The packed result has 16 bits for each position; the pointers receive the full values.
      return MAKELONG(static_cast<WORD>(s->selStart), static_cast<WORD>(s->selEnd));
    }
    case EM_REPLACESEL:
      replaceSelection(h, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer than a new limit is kept.
      s->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      // SetFocus runs handlers that may destroy the edit, so both pointers are fetched again.
      if ((w = find(h)) != nullptr && (s = stateOf<EditState>(h)) != nullptr) {
        s->selStart = s->selEnd = static_cast<int>(w->text.size());
        tellScreen(h, Change::State);
      }
      return 0;
    case WM_SETFOCUS:
      sendCommand(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      sendCommand(h, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return dialogCode(*w);
    case WM_PAINT:
      paintWithParentColors(h, WM_CTLCOLOREDIT);
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace

extern const WindowClass kEditClass{WC_EDIT, editProc, makeState, dialogCode, colorMessage, nullptr};

TextSelection editSelection(HWND edit) {
  const EditState* s = stateOf<EditState>(edit);
  return s ? TextSelection{s->selStart, s->selEnd} : TextSelection{};
}

}  // namespace rd::user
