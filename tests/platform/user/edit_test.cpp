// The edit control as Win32 makes it behave: what it tells its parent, and when.
#include <string>
#include <utility>
#include <vector>

#include "controls.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

using namespace controlstest;

// Checks the edit's notifications to its parent, for typed text and for text set by the program.
// Both tests read the notes recordProc collected, whose seen field pairs the text with the number
// of text changes shown so far.
TEST_F(ControlsTest, EditTellsUpdateBeforeTheTextShowsAndChangeAfter) {
  ASSERT_TRUE(scripted::typeText(item(kEdit), "ab"));
  pump();
  auto edit = notesOf(kEdit);
  std::vector<std::pair<int, std::string>> got;
  for (const auto& n : edit)
    if (n.code == EN_UPDATE || n.code == EN_CHANGE) got.emplace_back(n.code, n.seen);
  // For each letter the text is new at both notifications, but the shown count rises only between
  // them.
  std::vector<std::pair<int, std::string>> want = {
      {EN_UPDATE, "a/shown0"}, {EN_CHANGE, "a/shown1"}, {EN_UPDATE, "ab/shown1"}, {EN_CHANGE, "ab/shown2"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(edit.front().code, EN_SETFOCUS);
}

TEST_F(ControlsTest, EditSetTextNotifiesOnlyWhenTheTextChanges) {
  SetWindowTextA(item(kEdit), "same");
  // Counted after the first call, which notified too.
  size_t before = notes.size();
  SetWindowTextA(item(kEdit), "same");
  EXPECT_EQ(notes.size(), before);
  SetWindowTextA(item(kEdit), "other");
  ASSERT_EQ(notes.size(), before + 2);
  EXPECT_EQ(notes[before].code, EN_UPDATE);
  EXPECT_EQ(notes[before + 1].code, EN_CHANGE);
}

}  // namespace
