// The list box as Win32 makes it behave: what a selection tells, the prefix search.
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

}  // namespace
