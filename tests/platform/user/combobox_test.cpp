// The combo box as Win32 makes it behave: sorting, the selection shown, its keys.
#include <string>
#include <vector>

#include "controls.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace {

using namespace controlstest;

// Drives the drop-down list both by messages and by keystrokes, and checks its order, its
// selection and what the dialog hears. The first test fills the sorted list and searches it by
// text. The second plays key sequences from a table, each from the same starting state, and
// compares the notifications that recordProc collected in notes.
TEST_F(ControlsTest, SortedComboKeepsCaseInsensitiveOrderAndShowsTheSelection) {
  addLines(kCombo, CB_ADDSTRING, {"Rock", "acid", "Blues", "rap", "Rock & Roll", "R&B"});
  std::vector<std::string> order;
  for (int i = 0; i < SendMessageA(item(kCombo), CB_GETCOUNT, 0, 0); ++i) {
    char text[32];
    SendMessageA(item(kCombo), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    order.emplace_back(text);
  }
  // Letter case is ignored, so "acid" comes before "Blues"; '&' sorts before letters, so "R&B"
  // comes before "rap"; and "Rock" comes before the longer text that starts with it.
  EXPECT_EQ(order, (std::vector<std::string>{"acid", "Blues", "R&B", "rap", "Rock", "Rock & Roll"}));
  char text[32] = "x";
  GetWindowTextA(item(kCombo), text, sizeof text);
  EXPECT_STREQ(text, "");
  // With -1 the search starts at the top, so it finds "Rock" at 4 before "Rock & Roll" at 5.
  EXPECT_EQ(SendMessageA(item(kCombo), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ROCK")), 4);
  GetWindowTextA(item(kCombo), text, sizeof text);
  EXPECT_STREQ(text, "Rock");
  // An entry must begin with the text searched for; "Rock" is only the start of "Rockabilly". A
  // failed search leaves the selection alone.
  EXPECT_EQ(SendMessageA(item(kCombo), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Rockabilly")), CB_ERR);
  GetWindowTextA(item(kCombo), text, sizeof text);
  EXPECT_STREQ(text, "Rock");
}

TEST_F(ControlsTest, ComboBoxKeysDropMoveTakeAndCancelAsADropDownList) {
  addLines(kCombo, CB_ADDSTRING, {"a", "b", "c", "d", "e"});
  using rd::input::Keystroke;
  const Keystroke f4{VK_F4}, down{VK_DOWN}, up{VK_UP}, home{VK_HOME}, end{VK_END}, enter{VK_RETURN, '\r'},
      esc{VK_ESCAPE, '\x1b'}, tab{VK_TAB, '\t'}, altDown{VK_DOWN, 0, false, true}, altUp{VK_UP, 0, false, true},
      letterD{0, 'd'};
  struct Case {
    const char* what;
    std::vector<Keystroke> keys;
    std::vector<int> heard;  // the combo box's notifications, then the dialog's commands
    const char* selected;
    bool dropped;
  };
  // Both ways of closing say how the choice ended before they send CBN_CLOSEUP.
  const std::vector<int> dropped{CBN_DROPDOWN}, taken{CBN_SELENDOK, CBN_CLOSEUP}, cancelled{CBN_SELENDCANCEL, CBN_CLOSEUP};
  auto join = [](std::vector<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Every case starts on "b". With the list closed, Down gives "c", the letter "d", Up "c" again
  // and Home "a", so four changes are heard.
  const Case cases[] = {
      {"F4 drops, Down moves, Enter takes", {f4, down, enter}, join({dropped, {CBN_SELCHANGE}, taken}), "c", false},
      {"F4 twice takes what is highlighted", {f4, f4}, join({dropped, taken}), "b", false},
      {"Alt+Up closes as it takes", {altDown, end, altUp}, join({dropped, {CBN_SELCHANGE}, taken}), "e", false},
      {"Esc puts back the entry selected when it dropped", {altDown, down, down, esc},
       join({dropped, {CBN_SELCHANGE, CBN_SELCHANGE}, cancelled}), "b", false},
      {"a second Esc cancels the dialog", {f4, esc, esc}, join({dropped, cancelled, {IDCANCEL}}), "b", false},
      {"Tab moves the focus away, which cancels", {f4, down, tab}, join({dropped, {CBN_SELCHANGE}, cancelled, {CBN_KILLFOCUS}}),
       "b", false},
      {"closed, the arrows, Home and a letter move the selection", {down, letterD, up, home},
       {CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}, "a", false},
      {"closed, Enter is the dialog's", {enter}, {IDOK}, "b", false},
      {"dropped, a letter moves the highlight", {f4, letterD}, join({dropped, {CBN_SELCHANGE}}), "d", true},
  };
  for (const auto& c : cases) {
    SendMessageA(item(kCombo), CB_SHOWDROPDOWN, FALSE, 0);
    // Entry 1 is "b", whatever the case before left selected.
    SendMessageA(item(kCombo), CB_SETCURSEL, 1, 0);
    SetFocus(item(kCombo));
    pump();
    // Forgets what the preparation itself caused, such as focus notifications, so only the keys
    // are judged.
    notes.clear();
    for (const Keystroke& k : c.keys) ASSERT_TRUE(rd::input::press(dlg_, k)) << c.what;
    pump();
    std::vector<int> heard;
    for (const auto& n : notes) {
      // Both sources go into one list to keep their relative order, as when the second Esc reaches
      // the dialog only after the list has closed.
      if (n.id == kCombo) heard.push_back(n.code);
      else if ((n.id == IDOK || n.id == IDCANCEL) && n.code == BN_CLICKED) heard.push_back(n.id);
    }
    EXPECT_EQ(heard, c.heard) << c.what;
    char text[8] = "";
    GetWindowTextA(item(kCombo), text, sizeof text);
    EXPECT_STREQ(text, c.selected) << c.what;
    EXPECT_EQ(rd::user::comboDropped(item(kCombo)), c.dropped) << c.what;
  }
}

}  // namespace
