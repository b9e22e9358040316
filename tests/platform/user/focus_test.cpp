// The keyboard focus and the dialog manager's moves of it: a window behind a modal
// dialog takes no focus whoever asks, and the arrow keys move through a group.
#include <functional>
#include <string>
#include <vector>

#include "support/windowtest.h"
#include "scenario/scripted.h"

namespace {

using rd::test::WindowTest;

enum : int { kOne = 10, kRadioA, kRadioB, kRadioC, kRadioD, kCheck, kEdit, kList, kPush };

// Three groups: the push button alone; four radios, C disabled and D hidden; a check box,
// an edit and a list.
const DLGITEMTEMPLATE kItems[] = {
    {kOne, WC_BUTTON, "&One", 0, 0, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 0},
    {kRadioA, WC_BUTTON, "&A", 0, 16, 40, 10, WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0},
    {kRadioB, WC_BUTTON, "&B", 0, 26, 40, 10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0},
    {kRadioC, WC_BUTTON, "&C", 0, 36, 40, 10, WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_AUTORADIOBUTTON, 0, 0},
    {kRadioD, WC_BUTTON, "&D", 0, 46, 40, 10, WS_CHILD | BS_AUTORADIOBUTTON, 0, 0},
    {kCheck, WC_BUTTON, "&Check", 0, 56, 40, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0, 0},
    {kEdit, WC_EDIT, "", 0, 66, 40, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kList, WC_LISTBOX, "", 0, 80, 40, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 0},
};
const DLGTEMPLATE kGroups = {1, "groups", "Groups", 0, 0, 60, 120, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                             "MS Sans Serif", 8, kItems, static_cast<int>(std::size(kItems))};

const DLGITEMTEMPLATE kPopupItems[] = {
    {kEdit, WC_EDIT, "", 0, 0, 40, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kPush, WC_BUTTON, "&Push", 0, 14, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
};
const DLGTEMPLATE kPopup = {2, "popup", "Popup", 10, 10, 60, 40, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                            "MS Sans Serif", 8, kPopupItems, static_cast<int>(std::size(kPopupItems))};

std::vector<int> clicked;  // the ids of BN_CLICKED, in order

INT_PTR recordProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
  return FALSE;
}

class FocusTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    clicked.clear();
    dlg_ = CreateDialogIndirectParamA(nullptr, &kGroups, nullptr, recordProc, 0);
    ASSERT_NE(dlg_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND item(int id) { return GetDlgItem(dlg_, id); }
  std::string radios() {
    std::string s;
    for (int id : {kRadioA, kRadioB, kRadioC, kRadioD}) s += std::to_string(IsDlgButtonChecked(dlg_, id));
    return s;
  }

  HWND dlg_ = nullptr;
};

// The dialog stands behind a popup that disabled it, as DoModal disables its owner: the
// program's SetFocus, WM_NEXTDLGCTL, a key of the disabled dialog's keyboard, a click that
// was queued before and the activation's restore all leave the focus in the popup, and
// the dialog keeps the focus it had for when it is enabled again.
TEST_F(FocusTest, AWindowBehindAModalPopupTakesNoFocusWhoeverAsks) {
  SetFocus(item(kList));
  HWND popup = CreateDialogIndirectParamA(nullptr, &kPopup, dlg_, recordProc, 0);
  ASSERT_NE(popup, nullptr);
  EnableWindow(dlg_, FALSE);
  HWND edit = GetDlgItem(popup, kEdit);
  SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);

  struct Case {
    const char* what;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"SetFocus", [&] { EXPECT_EQ(SetFocus(item(kEdit)), nullptr); }},
      {"WM_NEXTDLGCTL", [&] { SendMessageA(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(kOne)), TRUE); }},
      {"Tab in the dialog's keyboard",
       [&] {
         MSG tab{item(kList), WM_KEYDOWN, VK_TAB, 0, 0, {}};
         IsDialogMessageA(dlg_, &tab);
       }},
      {"a queued click", [&] {
         PostMessageA(item(kOne), WM_LBUTTONDOWN, MK_LBUTTON, 0);
         PostMessageA(item(kOne), WM_LBUTTONUP, 0, 0);
         pump();
       }},
      {"the activation's restore", [&] { SetActiveWindow(dlg_); }},
  };
  for (const auto& c : cases) {
    c.ask();
    EXPECT_EQ(GetFocus(), edit) << c.what;
  }
  // The popup's keyboard still works.
  SetActiveWindow(popup);
  ASSERT_EQ(GetFocus(), edit);
  scripted::key(popup, VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(popup, kPush));

  EnableWindow(dlg_, TRUE);
  DestroyWindow(popup);
  SetActiveWindow(dlg_);
  EXPECT_EQ(GetFocus(), item(kList)) << "the focus the dialog had before it was disabled";
  EXPECT_EQ(SetFocus(item(kEdit)), item(kList));
}

// The arrows go to the next or previous control of the focused one's group, skipping
// disabled and hidden ones and wrapping within the group; an automatic radio button
// they land on is checked, with BN_CLICKED, unless it was checked already. A control
// that wants the arrows keeps them.
TEST_F(FocusTest, ArrowKeysMoveWithinTheGroupAndCheckTheRadioTheyLandOn) {
  struct Case {
    int from;
    UINT vk;
    int to;
    std::string radios;  // A B C D checked after
    std::vector<int> clicks;
  };
  const Case cases[] = {
      {kRadioA, VK_DOWN, kRadioB, "0100", {kRadioB}},
      {kRadioB, VK_DOWN, kRadioA, "1000", {kRadioA}},  // past C (disabled) and D (hidden), round to A
      {kRadioA, VK_UP, kRadioB, "0100", {kRadioB}},
      {kRadioB, VK_RIGHT, kRadioA, "1000", {kRadioA}},
      {kRadioA, VK_LEFT, kRadioB, "0100", {kRadioB}},
      {kOne, VK_DOWN, kOne, "0100", {}},                // a group of one
      {kCheck, VK_DOWN, kEdit, "0100", {}},             // a check box only passes the focus on
      {kEdit, VK_UP, kEdit, "0100", {}},                // the edit keeps the arrows
      {kList, VK_DOWN, kList, "0100", {}},              // and so does the list
  };
  for (const auto& c : cases) {
    SetFocus(item(c.from));
    clicked.clear();
    scripted::key(dlg_, c.vk);
    pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.to) << "from " << c.from << " key " << c.vk;
    EXPECT_EQ(radios(), c.radios) << "from " << c.from << " key " << c.vk;
    EXPECT_EQ(clicked, c.clicks) << "from " << c.from << " key " << c.vk;
  }
  // Landing on the radio that is checked already clicks nothing.
  SetFocus(item(kRadioA));
  clicked.clear();
  scripted::key(dlg_, VK_DOWN);
  pump();
  EXPECT_EQ(GetFocus(), item(kRadioB));
  EXPECT_TRUE(clicked.empty());

  // GetNextDlgGroupItem itself; a control alone in its group finds itself.
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kList), FALSE), item(kCheck));
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kCheck), TRUE), item(kList));
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kOne), FALSE), item(kOne));
  EnableWindow(item(kRadioC), TRUE);
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kRadioB), FALSE), item(kRadioC));
}

}  // namespace
