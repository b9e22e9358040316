// The mouse as the screens report it, and what the controls make of it: a button clicks
// only when released over itself, the capture takes the mouse wherever it is reported,
// a list selects on the press, a combo box drops on its box and picks from its list.
#include <string>
#include <utility>
#include <vector>

#include "support/windowtest.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace {

using rd::test::WindowTest;

enum : int { kPush = 10, kCheck = 11, kList = 12, kCombo = 13 };

// In pixels (6 x 13 base units): the push button 60 x 23 at 0,0; the check box 60 x 16
// at 0,26; the list 60 x 65 (five lines of 13) at 75,0; the combo box 60 x 98 at 75,68,
// its closed box 21 high and its dropped list five lines below it.
const DLGITEMTEMPLATE kItems[] = {
    {kPush, WC_BUTTON, "Push", 0, 0, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kCheck, WC_BUTTON, "Check", 0, 16, 40, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0},
    {kList, WC_LISTBOX, "", 50, 0, 40, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 0},
    {kCombo, WC_COMBOBOX, "", 50, 42, 40, 60, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0},
};
const DLGTEMPLATE kDialog = {1, "test", "Test", 0, 0, 100, 110, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             0, "MS Sans Serif", 8, kItems, static_cast<int>(std::size(kItems))};

std::vector<std::pair<int, int>> notes;  // id, notification code

INT_PTR recordProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
  return TRUE;
}

class MouseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    notes.clear();
    dlg_ = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, recordProc, 0);
    ASSERT_NE(dlg_, nullptr);
    for (const char* line : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
      SendMessageA(item(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
      SendMessageA(item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
  }
  void TearDown() override {
    DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND item(int id) { return GetDlgItem(dlg_, id); }
  // What one control told its parent since the last call, its focus notifications aside.
  std::vector<int> heard(int id) {
    std::vector<int> codes;
    for (const auto& [from, code] : notes) {
      bool focus = code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
      if (from == id && !(focus && id != kPush && id != kCheck)) codes.push_back(code);
    }
    notes.clear();
    return codes;
  }
  void press(int id, POINT at) {
    ASSERT_TRUE(rd::input::mouseDown(item(id), at));
    pump();
  }
  void release(int id, POINT at) {
    ASSERT_TRUE(rd::input::mouseUp(item(id), at));
    pump();
  }

  HWND dlg_ = nullptr;
};

TEST_F(MouseTest, AButtonClicksOnlyWhenReleasedOverIt) {
  struct Case {
    const char* what;
    std::vector<POINT> moves;  // while held
    bool pushedAfterMoves;
    POINT release;
    bool clicks;
  };
  const Case cases[] = {
      {"released where pressed", {}, true, {10, 10}, true},
      {"released below it", {}, true, {10, 40}, false},
      {"released just past its right edge", {}, true, {60, 10}, false},
      {"released on its last pixel inside", {}, true, {59, 15}, true},
      {"moved off: drawn out", {{10, 40}}, false, {10, 40}, false},
      {"moved off and back: drawn in again", {{10, 40}, {10, 10}}, true, {10, 10}, true},
  };
  for (int id : {kPush, kCheck}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(id == kPush ? "push button " : "check box ") + c.what);
      UINT checked = IsDlgButtonChecked(dlg_, kCheck);
      heard(id);
      press(id, {10, 10});
      EXPECT_EQ(GetCapture(), item(id));
      EXPECT_TRUE(rd::user::buttonPushed(item(id)));
      for (POINT at : c.moves) ASSERT_TRUE(rd::input::mouseMove(item(id), at));
      pump();
      EXPECT_EQ(rd::user::buttonPushed(item(id)), c.pushedAfterMoves);
      EXPECT_TRUE(heard(id).empty()) << "nothing before the release";
      release(id, c.release);
      EXPECT_EQ(GetCapture(), nullptr);
      EXPECT_FALSE(rd::user::buttonPushed(item(id)));
      EXPECT_EQ(heard(id), c.clicks ? std::vector<int>{BN_CLICKED} : std::vector<int>{});
      // The check box changes its state with the click, and only then.
      EXPECT_EQ(IsDlgButtonChecked(dlg_, kCheck), id == kCheck && c.clicks ? 1 - checked : checked);
    }
  }
}

TEST_F(MouseTest, TheCaptureTakesTheMouseWhereverItIsReported) {
  struct Case {
    const char* what;
    POINT onCheckBox;  // the release, reported on the check box below the push button
    bool clicks;
  };
  // The check box lies 26 pixels below the push button's top.
  for (const Case& c : {Case{"over the push button", {10, -16}, true}, Case{"inside the check box", {10, 5}, false}}) {
    SCOPED_TRACE(c.what);
    press(kPush, {10, 10});
    release(kCheck, c.onCheckBox);
    EXPECT_EQ(heard(kPush), c.clicks ? std::vector<int>{BN_CLICKED} : std::vector<int>{});
    EXPECT_TRUE(heard(kCheck).empty());
    EXPECT_EQ(IsDlgButtonChecked(dlg_, kCheck), 0u);
  }
}

TEST_F(MouseTest, DisablingTakesTheCaptureAwayAndTheReleaseClicksNothing) {
  struct Case {
    const char* what;
    int disabled;  // 0: the dialog
    const char* refusal;
  };
  for (const Case& c : {Case{"the button", kPush, "BUTTON#10 is disabled"}, Case{"its dialog", 0, "test is disabled"}}) {
    SCOPED_TRACE(c.what);
    HWND window = c.disabled ? item(c.disabled) : dlg_;
    press(kPush, {10, 10});
    EnableWindow(window, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(rd::user::buttonPushed(item(kPush)));
    rd::input::Result r = rd::input::mouseUp(item(kPush), {10, 10});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.why, c.refusal);
    pump();
    EnableWindow(window, TRUE);
    EXPECT_TRUE(heard(kPush).empty());
  }
}

TEST_F(MouseTest, APressIsRefusedWhereTheUserCannotReach) {
  struct Case {
    const char* what;
    std::function<void(bool)> make;  // true: make it so, false: undo it
    const char* refusal;
  };
  const Case cases[] = {
      {"a hidden button", [&](bool on) { ShowWindow(item(kPush), on ? SW_HIDE : SW_SHOW); }, "BUTTON#10 is hidden"},
      {"a disabled button", [&](bool on) { EnableWindow(item(kPush), on ? FALSE : TRUE); }, "BUTTON#10 is disabled"},
      {"a minimised dialog", [&](bool on) { ShowWindow(dlg_, on ? SW_MINIMIZE : SW_RESTORE); }, "test is minimised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(true);
    rd::input::Result r = rd::input::mouseDown(item(kPush), {10, 10});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.why, c.refusal);
    EXPECT_FALSE(rd::input::click(item(kPush)));
    pump();
    EXPECT_EQ(GetCapture(), nullptr);
    c.make(false);
    EXPECT_TRUE(heard(kPush).empty());
  }
}

// The desktop's media keys press a button wherever its window is, but not past a dialog
// that disabled it.
TEST_F(MouseTest, ARemoteClickReachesHiddenAndMinimisedWindowsButNoDisabledOne) {
  struct Case {
    const char* what;
    std::function<void(bool)> make;
    const char* refusal;  // none: clicked
  };
  const Case cases[] = {
      {"a shown dialog", [](bool) {}, nullptr},
      {"a hidden dialog", [&](bool on) { ShowWindow(dlg_, on ? SW_HIDE : SW_SHOW); }, nullptr},
      {"a minimised dialog", [&](bool on) { ShowWindow(dlg_, on ? SW_MINIMIZE : SW_RESTORE); }, nullptr},
      {"a disabled dialog", [&](bool on) { EnableWindow(dlg_, on ? FALSE : TRUE); }, "test is disabled"},
      {"a disabled button", [&](bool on) { EnableWindow(item(kPush), on ? FALSE : TRUE); }, "BUTTON#10 is disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(true);
    rd::input::Result r = rd::input::remoteClick(item(kPush));
    pump();
    c.make(false);
    if (c.refusal) {
      EXPECT_FALSE(r);
      EXPECT_EQ(r.why, c.refusal);
      EXPECT_TRUE(heard(kPush).empty());
    } else {
      EXPECT_TRUE(r) << r.why;
      EXPECT_EQ(heard(kPush), (std::vector<int>{BN_CLICKED}));
    }
  }
  EXPECT_FALSE(rd::input::remoteClick(item(kList)));  // only buttons
}

TEST_F(MouseTest, AListSelectsTheLineUnderThePressAndTellsOnTheRelease) {
  ASSERT_TRUE(rd::input::scrollList(item(kList), 2));
  pump();
  EXPECT_EQ(rd::user::topLine(item(kList)), 2);
  press(kList, {5, 13 + 5});  // the second line shown: d
  EXPECT_EQ(rd::user::selectedLine(item(kList)), 3);
  EXPECT_EQ(GetCapture(), item(kList));
  EXPECT_TRUE(heard(kList).empty());
  release(kList, {300, 300});  // far outside: the capture still brings it
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(heard(kList), std::vector<int>{LBN_SELCHANGE});
}

TEST_F(MouseTest, AComboBoxDropsOnItsBoxAndPicksFromItsList) {
  HWND combo = item(kCombo);
  auto clickAt = [&](POINT at) {
    press(kCombo, at);
    release(kCombo, at);
  };
  clickAt({10, 10});
  EXPECT_TRUE(rd::user::comboDropped(combo));
  EXPECT_EQ(GetCapture(), combo);
  EXPECT_EQ(heard(kCombo), std::vector<int>{CBN_DROPDOWN});
  clickAt({10, 10});  // on the box again: the highlighted entry is taken
  EXPECT_FALSE(rd::user::comboDropped(combo));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(heard(kCombo), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP}));

  // Dropped and scrolled to d: the second line of the list is e.
  clickAt({10, 10});
  ASSERT_TRUE(rd::input::scrollList(combo, 3));
  pump();
  heard(kCombo);
  press(kCombo, {10, 21 + 13 + 6});
  EXPECT_TRUE(heard(kCombo).empty()) << "the press alone picks nothing";
  release(kCombo, {10, 21 + 13 + 6});
  EXPECT_EQ(heard(kCombo), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(rd::user::selectedLine(combo), 4);
  EXPECT_EQ(GetCapture(), nullptr);

  // A press below the dropped list cancels it and picks nothing.
  clickAt({10, 10});
  heard(kCombo);
  clickAt({10, 21 + 5 * 13 + 1});
  EXPECT_EQ(heard(kCombo), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(rd::user::selectedLine(combo), 4);
}

}  // namespace
