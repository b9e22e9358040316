// The list box as Win32 makes it behave: what a selection tells, the prefix search.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

using namespace controlstest;

TEST_F(ControlsTest, ListSelectionByMessageSendsNothingByMouseSelchangeThenDblclk) {
  addLines(kList, LB_ADDSTRING, {"Track 1", "Track 2", "Track 3"});
  SendMessageA(item(kList), LB_SETCURSEL, 2, 0);
  EXPECT_TRUE(notesOf(kList).empty());

  ASSERT_TRUE(scripted::clickLine(item(kList), 1, true));
  pump();
  std::vector<std::pair<int, std::string>> got;
  for (const auto& n : notesOf(kList)) got.emplace_back(n.code, n.seen);
  std::vector<std::pair<int, std::string>> want = {{LBN_SETFOCUS, "2"}, {LBN_SELCHANGE, "1"}, {LBN_DBLCLK, "1"}};
  EXPECT_EQ(got, want);
}

TEST_F(ControlsTest, ListAndComboSearchByPrefixWithoutCase) {
  addLines(kList, LB_ADDSTRING, {"Track 1", "Track 2", "track 10"});
  struct Case {
    int start;
    const char* text;
    LRESULT found;
  };
  for (const Case& c : {Case{-1, "TRACK", 0}, Case{0, "track", 1}, Case{1, "track 1", 2}, Case{2, "Track 1", 0},
                        Case{-1, "", 0}, Case{-1, "Disc", LB_ERR}}) {
    EXPECT_EQ(SendMessageA(item(kList), LB_FINDSTRING, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.start << " " << c.text;
  }
  // LB_SELECTSTRING selects what it finds; no match keeps the selection.
  SendMessageA(item(kList), LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(item(kList), LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Disc")), LB_ERR);
  EXPECT_EQ(SendMessageA(item(kList), LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(item(kList), LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("")), 0);
  EXPECT_EQ(SendMessageA(item(kList), LB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(notesOf(kList).empty());
}

// Five lines show (40 dialog units at 13 pixels a line): PageDown moves to the last line
// shown, then a page on; PageUp comes back the same way.
TEST_F(ControlsTest, ListPageKeysMoveToTheLastLineShownAndBack) {
  for (int i = 0; i < 20; ++i) {
    std::string line = "Track " + std::to_string(i + 1);
    SendMessageA(item(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageA(item(kList), LB_SETCURSEL, 0, 0);
  SetFocus(item(kList));
  const std::pair<UINT, LRESULT> keys[] = {{VK_NEXT, 4}, {VK_NEXT, 8}, {VK_PRIOR, 4}, {VK_PRIOR, 0}};
  for (auto [vk, line] : keys) {
    scripted::key(dlg_, vk);
    pump();
    EXPECT_EQ(SendMessageA(item(kList), LB_GETCURSEL, 0, 0), line) << "after key " << vk;
  }
}

// A selection by message scrolls its line into view, also a line selected already that
// the list was scrolled away from; LB_SETTOPINDEX puts its line at the top whatever is
// selected. A combo box's dropped list shows the selected entry (three lines show).
TEST_F(ControlsTest, ListSelectionsScrollIntoViewAndTheTopIndexStaysWhereItIsPut) {
  for (int i = 0; i < 20; ++i) {
    std::string line = "Track " + std::to_string(i + 1);
    SendMessageA(item(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  auto list = [&](UINT msg, WPARAM wParam, LPARAM lParam = 0) { SendMessageA(item(kList), msg, wParam, lParam); };
  auto find = [&](const char* t) { list(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t)); };
  struct Case {
    const char* what;
    std::function<void()> act;
    int sel, top;
  };
  const Case cases[] = {
      {"LB_SETCURSEL below the lines shown", [&] { list(LB_SETCURSEL, 12); }, 12, 12},
      {"LB_SETCURSEL of a line shown", [&] { list(LB_SETCURSEL, 14); }, 14, 12},
      {"LB_SETTOPINDEX away from the selection", [&] { list(LB_SETTOPINDEX, 0); }, 14, 0},
      {"LB_SETCURSEL of the line selected already", [&] { list(LB_SETCURSEL, 14); }, 14, 14},
      {"LB_SELECTSTRING above the lines shown", [&] { find("track 3"); }, 2, 2},
      {"LB_SETTOPINDEX below the selection", [&] { list(LB_SETTOPINDEX, 15); }, 2, 15},
      {"LB_SELECTSTRING of the line selected already", [&] { find("Track 3"); }, 2, 2},
      {"LB_SELECTSTRING that finds nothing", [&] { list(LB_SETTOPINDEX, 9); find("Disc"); }, 2, 9},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(rd::user::selectedLine(item(kList)), c.sel) << c.what;
    EXPECT_EQ(rd::user::topLine(item(kList)), c.top) << c.what;
  }

  HWND combo = item(kCombo);
  SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Track 9"));
  int selected = rd::user::selectedLine(combo);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  int top = rd::user::topLine(combo);
  EXPECT_TRUE(selected >= top && selected < top + 3)
      << "dropped with " << selected << " selected, " << top << " at the top";
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(rd::user::topLine(combo), 0) << "a selection while dropped";
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
