// LISTBOX with single selection. Selecting by message sends nothing; a click selects on
// the press and sends LBN_SELCHANGE on the release; a double click then LBN_DBLCLK.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"

namespace rd::user {

int findLine(const std::vector<std::string>& lines, int start, const char* text, bool exact) {
  int n = static_cast<int>(lines.size());
  if (n == 0 || !text) return -1;
  size_t len = std::strlen(text);
  int from = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const std::string& line = lines[static_cast<size_t>((from + k) % n)];
    bool hit = exact ? strcasecmp(line.c_str(), text) == 0
                     : line.size() >= len && strncasecmp(line.c_str(), text, len) == 0;
    if (hit) return (from + k) % n;
  }
  return -1;
}

LRESULT copyLine(const std::vector<std::string>& lines, WPARAM index, LPARAM buffer) {
  if (index >= lines.size()) return LB_ERR;
  const std::string& line = lines[index];
  if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), line.c_str(), line.size() + 1);
  return static_cast<LRESULT>(line.size());
}

int lineHeight(HWND control) {
  Window* w = find(control);
  Window* p = w ? find(topLevelOf(control)) : nullptr;
  return p && p->kind == Kind::Dialog ? std::max<int>(1, p->dialog.baseUnits.cy) : 13;
}

namespace {

void select(HWND h, int line) {
  Window* w = find(h);
  if (!w || w->list.sel == line) return;
  w->list.sel = line;
  int visible = std::max(1, static_cast<int>(w->client.cy) / lineHeight(h));
  if (line >= 0 && (line < w->list.top || line >= w->list.top + visible)) w->list.top = line;
  notify(h, Change::State);
  invalidate(h, false);
}

void selChange(HWND h) {
  Window* w = find(h);
  if (w && (w->style & LBS_NOTIFY)) notifyParent(h, LBN_SELCHANGE);
}

int lineAt(HWND h, LPARAM pos) {
  Window* w = find(h);
  int y = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(pos)));
  int line = w->list.top + y / lineHeight(h);
  return line >= 0 && line < static_cast<int>(w->list.lines.size()) ? line : -1;
}

}  // namespace

LRESULT listBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  if (!w) return 0;
  auto& lines = w->list.lines;
  int count = static_cast<int>(lines.size());
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      int at = count;
      if (msg == LB_INSERTSTRING) {
        int i = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (i > count) return LB_ERR;
        if (i >= 0) at = i;
      } else if (w->style & LBS_SORT) {
        at = 0;
        while (at < count && strcasecmp(lines[static_cast<size_t>(at)].c_str(), text.c_str()) <= 0) ++at;
      }
      lines.insert(lines.begin() + at, std::move(text));
      if (w->list.sel >= at) ++w->list.sel;
      notify(h, Change::State);
      invalidate(h, false);
      return at;
    }
    case LB_DELETESTRING: {
      if (wParam >= lines.size()) return LB_ERR;
      int i = static_cast<int>(wParam);
      lines.erase(lines.begin() + i);
      if (w->list.sel == i) w->list.sel = -1;
      else if (w->list.sel > i) --w->list.sel;
      w->list.top = std::clamp(w->list.top, 0, std::max(0, static_cast<int>(lines.size()) - 1));
      notify(h, Change::State);
      invalidate(h, false);
      return static_cast<LRESULT>(lines.size());
    }
    case LB_RESETCONTENT:
      lines.clear();
      w->list.sel = -1;
      w->list.top = 0;
      notify(h, Change::State);
      invalidate(h, false);
      return 0;
    case LB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= count) {
        select(h, -1);
        return LB_ERR;
      }
      select(h, i);
      return i;
    }
    case LB_GETCURSEL:
      return w->list.sel >= 0 ? w->list.sel : LB_ERR;
    case LB_GETTEXT:
      return copyLine(lines, wParam, lParam);
    case LB_GETTEXTLEN:
      return wParam < lines.size() ? static_cast<LRESULT>(lines[wParam].size()) : LB_ERR;
    case LB_GETCOUNT:
      return count;
    case LB_SELECTSTRING: {
      int i = findLine(lines, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
      if (i < 0) return LB_ERR;
      select(h, i);
      return i;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      int i = findLine(lines, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                       msg == LB_FINDSTRINGEXACT);
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETTOPINDEX:
      return w->list.top;
    case LB_SETTOPINDEX:
      if (wParam >= lines.size() && !lines.empty()) return LB_ERR;
      w->list.top = static_cast<int>(wParam);
      notify(h, Change::State);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      if (find(h) == nullptr) return 0;
      int line = lineAt(h, lParam);
      if (line >= 0) select(h, line);
      if ((w = find(h)) != nullptr) w->button.pushed = line >= 0;  // a press on a line awaits its release
      return 0;
    }
    case WM_LBUTTONUP:
      if (w->button.pushed) {
        w->button.pushed = false;
        selChange(h);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      int line = lineAt(h, lParam);
      if (line >= 0) {
        select(h, line);
        if (w->style & LBS_NOTIFY) notifyParent(h, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int line = w->list.sel;
      if (wParam == VK_DOWN) line = std::min(count - 1, line + 1);
      else if (wParam == VK_UP) line = std::max(0, line - 1);
      else return DefWindowProcA(h, msg, wParam, lParam);
      if (count > 0 && line != w->list.sel) {
        select(h, line);
        selChange(h);
      }
      return 0;
    }
    case WM_CHAR: {
      char text[2] = {static_cast<char>(wParam), '\0'};
      int line = findLine(lines, w->list.sel, text, false);
      if (line >= 0 && line != w->list.sel) {
        select(h, line);
        selChange(h);
      }
      return 0;
    }
    case WM_SETFOCUS:
      if (w->style & LBS_NOTIFY) notifyParent(h, LBN_SETFOCUS);
      invalidate(h, false);
      return 0;
    case WM_KILLFOCUS:
      if (w->style & LBS_NOTIFY) notifyParent(h, LBN_KILLFOCUS);
      invalidate(h, false);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      paintWithParentColors(h, WM_CTLCOLORLISTBOX);
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace rd::user
