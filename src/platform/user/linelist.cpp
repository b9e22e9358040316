// The line list that list boxes and combo boxes share, and the height of their lines.
#include "platform/user/linelist.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"

namespace rd::user {

std::string LineList::text(int line) const {
  return line >= 0 && line < count() ? lines_[static_cast<size_t>(line)] : std::string();
}

// Without an index the line goes to the end or, when sorted, before the first line that compares
// greater. Equal lines are passed over, so a duplicate lands after the ones already there: "pear"
// added to "Apple", "Pear" gets index 2.
int LineList::insert(int at, std::string text, bool sorted) {
  int n = count();
  if (at > n) return -1;
  if (at < 0) {
    at = n;
    if (sorted) {
      at = 0;
      while (at < n && strcasecmp(lines_[static_cast<size_t>(at)].c_str(), text.c_str()) <= 0) ++at;
    }
  }
  lines_.insert(lines_.begin() + at, std::move(text));
  if (sel_ >= at) ++sel_;
  return at;
}

bool LineList::erase(int line) {
  if (line < 0 || line >= count()) return false;
  lines_.erase(lines_.begin() + line);
  if (sel_ == line) sel_ = -1;
  else if (sel_ > line) --sel_;
  // With the last of 5 lines on top, deleting a line brings the top from 4 to 3. The inner max
  // keeps the upper bound at 0 for a list just emptied, as clamp needs bounds in order.
  top_ = std::clamp(top_, 0, std::max(0, count() - 1));
  return true;
}

void LineList::clear() {
  lines_.clear();
  sel_ = -1;
  top_ = 0;
}

// The index is stored unchecked, so callers pass -1 or a line that exists.
bool LineList::select(int line) {
  if (sel_ == line) return false;
  sel_ = line;
  return true;
}

bool LineList::setTop(int line) {
  if (line >= count() && count() > 0) return false;
  top_ = line;
  return true;
}

void LineList::scrollTo(int line, int visible) {
  if (line >= 0 && (line < top_ || line >= top_ + visible)) top_ = line;
}

bool LineList::scroll(WPARAM wParam) {
  WORD request = LOWORD(wParam);
  int line = HIWORD(wParam);
  if (request != SB_THUMBPOSITION && request != SB_THUMBTRACK) return false;
  return line != top_ && setTop(line);
}

std::optional<int> LineList::moved(UINT vk, int page) const {
  int last = count() - 1;
  if (last < 0) return std::nullopt;
  int step = std::max(1, page - 1);
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return std::max(0, sel_ - 1);
    case VK_DOWN:
    case VK_RIGHT: return std::min(last, sel_ + 1);
    case VK_HOME: return 0;
    case VK_END: return last;
    case VK_PRIOR: return std::max(0, sel_ - step);
    case VK_NEXT: return std::min(last, std::max(0, sel_) + step);
    default: return std::nullopt;
  }
}

int LineList::find(int start, const char* text, bool exact) const {
  int n = count();
  if (n == 0 || !text) return -1;
  size_t len = std::strlen(text);
  // The search starts after `start` and makes n steps, so `start` itself is tried last: with 4
  // lines and start 2 the order is 3, 0, 1, 2.
  int from = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const std::string& line = lines_[static_cast<size_t>((from + k) % n)];
    bool hit = exact ? strcasecmp(line.c_str(), text) == 0
                     : line.size() >= len && strncasecmp(line.c_str(), text, len) == 0;
    if (hit) return (from + k) % n;
  }
  return -1;
}

int LineList::lineAt(int y, int height) const {
  int line = top_ + y / std::max(1, height);
  return line >= 0 && line < count() ? line : -1;
}

LRESULT LineList::copy(WPARAM line, LPARAM buffer) const {
  if (line >= lines_.size()) return LB_ERR;
  const std::string& text = lines_[line];
  // The terminating zero is copied too, so the buffer must hold the length plus one. A null buffer
  // just gets the length returned.
  if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

LRESULT LineList::length(WPARAM line) const {
  return line < lines_.size() ? static_cast<LRESULT>(lines_[line].size()) : LB_ERR;
}

// One line of the dialog's font; 13 pixels outside a dialog.
int lineHeight(HWND control) { return std::max<int>(1, dialogBaseUnits(topLevelOf(control)).cy); }

std::vector<std::string> lines(HWND control) {
  const LineListState* s = stateOf<LineListState>(control);
  return s ? s->list.lines() : std::vector<std::string>{};
}

int selectedLine(HWND control) {
  const LineListState* s = stateOf<LineListState>(control);
  return s ? s->list.selection() : -1;
}

int topLine(HWND control) {
  const LineListState* s = stateOf<LineListState>(control);
  return s ? s->list.top() : 0;
}

}  // namespace rd::user
