// What each built-in class shows as one line, and which WM_CTLCOLOR* its colours are asked with.
#include <string>

#include "controls.h"
#include "platform/user/view.h"

namespace {

using namespace controlstest;

// Gives the controls known contents, then asks each window for its one-line value and its colours.
// The colour request reaches the dialog's recordProc, which leaves the message number in
// colorAsked for the test to compare.
TEST_F(ControlsTest, EachClassShowsItsValueAndAsksItsColoursAsItsKindDoes) {
  SetWindowTextA(item(kEdit), "typed");
  addLines(kList, LB_ADDSTRING, {"one", "two"});
  SendMessageA(item(kList), LB_SETCURSEL, 1, 0);
  addLines(kCombo, CB_ADDSTRING, {"beta", "alpha"});
  // The combo box sorts, so entry 0 is "alpha" although "beta" was added first.
  SendMessageA(item(kCombo), CB_SETCURSEL, 0, 0);
  CheckDlgButton(dlg_, kCheck, BST_CHECKED);
  struct Case {
    HWND window;
    std::string shown;
    UINT colorMessage;
  };
  const Case cases[] = {
      {item(kEdit), "typed", WM_CTLCOLOREDIT},   {item(kList), "two", WM_CTLCOLORLISTBOX},
      {item(kCombo), "alpha", WM_CTLCOLORLISTBOX}, {item(kCheck), "1", WM_CTLCOLORBTN},
      {item(kPush), "0", WM_CTLCOLORBTN},        {item(kLabel), "&Name:", WM_CTLCOLORSTATIC},
      {dlg_, "Test", WM_CTLCOLORDLG},
  };
  for (const auto& c : cases) {
    // Cleared so that the message of the window before cannot pass for this one's.
    colorAsked = 0;
    rd::user::controlColors(c.window);
    EXPECT_EQ(colorAsked, c.colorMessage) << c.shown;
    EXPECT_EQ(rd::user::shownValue(c.window), c.shown);
  }
  // A read-only edit is coloured as a static text.
  SetWindowLongPtrA(item(kEdit), GWL_STYLE, GetWindowLongPtrA(item(kEdit), GWL_STYLE) | ES_READONLY);
  // Asked again because the answer follows the current style, not the class alone.
  rd::user::controlColors(item(kEdit));
  EXPECT_EQ(colorAsked, static_cast<UINT>(WM_CTLCOLORSTATIC));
}

}  // namespace
