// The lines of a list box, and the entries of a combo box (whose dropped list is a list
// box on Windows): inserting in order or sorted, deleting, the selection, the first line
// shown, the selection's moves by key, and the searches of LB_FINDSTRING and
// CB_FINDSTRING.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/api/types.h"
#include "platform/user/window.h"

namespace rd::user {

class LineList {
 public:
  const std::vector<std::string>& lines() const { return lines_; }
  int count() const { return static_cast<int>(lines_.size()); }
  int selection() const { return sel_; }  // -1: none
  int top() const { return top_; }        // the first line shown
  std::string text(int line) const;       // "" for no such line

  // Inserts at `at`, or at the end for -1 (where `sorted` puts it in case-insensitive
  // order); the index it went to, or -1 when `at` lies past the end. The selection stays
  // with its line.
  int insert(int at, std::string text, bool sorted);
  // Deletes a line (false when there is none); the first line shown stays in the list.
  bool erase(int line);
  void clear();
  // Selects a line (-1: none); false when it was selected already.
  bool select(int line);
  // The first line shown; false when `line` lies past the end of a list that has lines.
  bool setTop(int line);
  // Scrolls `line` to the top unless it is among the `visible` lines shown.
  void scrollTo(int line, int visible);
  // WM_VSCROLL: the scroll bar's thumb moved to a line (its only request here); true
  // when the first line shown changed.
  bool scroll(WPARAM wParam);

  // The line a key moves the selection to (the arrows one line, Home and End to the ends,
  // Page Up and Page Down by `page` lines), or nullopt for another key or an empty list.
  std::optional<int> moved(UINT vk, int page) const;
  // The first line after `start` (-1: from the top), wrapping, that begins with `text`
  // (or equals it, `exact`) without letter case; -1 for none.
  int find(int start, const char* text, bool exact) const;
  // The line `y` pixels below the top of the first line shown, lines `height` high; -1
  // where there is none.
  int lineAt(int y, int height) const;
  // LB_GETTEXT / CB_GETLBTEXT: the line copied to `buffer`, its length, or -1 (LB_ERR).
  LRESULT copy(WPARAM line, LPARAM buffer) const;
  LRESULT length(WPARAM line) const;  // or -1

 private:
  std::vector<std::string> lines_;
  int sel_ = -1;
  int top_ = 0;
};

// The state of the classes that keep lines; view.h reads their lines through it.
struct LineListState : ControlState {
  LineList list;
};

}  // namespace rd::user
