// What a window manager asks of the program's windows: a close request does what Alt+F4
// does, also for a window without a close box; a disabled owner takes no activation, no
// press and no close request, and its enabled popup comes forward instead; the system
// menu opens at the mouse for a click and below the caption from the keyboard.
#include <vector>

#include "support/windowtest.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace {

using rd::test::WindowTest;

const DLGTEMPLATE kOwner = {1, "owner", "Owner", 10, 10, 100, 40,
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, "MS Sans Serif", 8, nullptr, 0};
// The About box's styles: a caption, no system menu and so no close box.
const DLGTEMPLATE kNoClose = {2, "noclose", "No close", 20, 20, 60, 30,
                              WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, "MS Sans Serif", 8, nullptr, 0};

std::vector<int> commands;

INT_PTR recordProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

class ManagerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    commands.clear();
    owner_ = CreateDialogIndirectParamA(nullptr, &kOwner, nullptr, recordProc, 0);
  }
  void TearDown() override {
    if (IsWindow(owner_)) DestroyWindow(owner_);
    WindowTest::TearDown();
  }
  // A dialog that the owner is disabled behind, as a modal loop leaves it.
  HWND modalOver(HWND owner) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, &kNoClose, owner, recordProc, 0);
    EnableWindow(owner, FALSE);
    return dialog;
  }
  HWND owner_ = nullptr;
};

TEST_F(ManagerTest, ACloseRequestIsAltF4EvenWithoutACloseBox) {
  HWND dialog = modalOver(owner_);
  EXPECT_FALSE(rd::input::closeBox(dialog));
  commands.clear();
  EXPECT_TRUE(rd::input::closeRequest(dialog));
  pump();
  // SC_CLOSE, then WM_CLOSE, which in a dialog is IDCANCEL.
  EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
}

TEST_F(ManagerTest, ADisabledOwnerPassesWhatReachesItToItsEnabledPopup) {
  struct Case {
    const char* what;
    rd::input::Result (*act)(HWND);
  };
  const Case cases[] = {
      {"the manager activates it", [](HWND w) { return rd::input::activate(w); }},
      {"a press of the mouse", [](HWND w) { return rd::input::mouseDown(w, POINT{5, 5}); }},
      {"a close request", [](HWND w) { return rd::input::closeRequest(w); }},
      {"a right click for the system menu", [](HWND w) { return rd::input::openSystemMenu(w, POINT{40, 40}); }},
  };
  HWND dialog = modalOver(owner_);
  HWND other = CreateDialogIndirectParamA(nullptr, &kOwner, nullptr, recordProc, 0);
  for (const auto& c : cases) {
    SetActiveWindow(other);
    commands.clear();
    EXPECT_FALSE(c.act(owner_)) << c.what;
    pump();
    EXPECT_EQ(GetActiveWindow(), dialog) << c.what;
    EXPECT_TRUE(commands.empty()) << c.what << ": the owner was told nothing";
    EXPECT_TRUE(IsWindow(owner_)) << c.what;
  }
  // A dialog disabled in turn behind its own message box passes it on to that.
  HWND box = modalOver(dialog);
  SetActiveWindow(other);
  EXPECT_FALSE(rd::input::activate(owner_));
  EXPECT_EQ(GetActiveWindow(), box);
  DestroyWindow(other);
}

TEST_F(ManagerTest, TheSystemMenuOpensAtTheMouseOrBelowTheCaption) {
  RECT r;
  GetWindowRect(owner_, &r);
  screen_.steps.push_back([] { rd::input::menuChoice(0); });
  ASSERT_TRUE(rd::input::openSystemMenu(owner_, POINT{r.left + 37, r.top + 23}));
  pump();
  screen_.steps.push_back([] { rd::input::menuChoice(0); });
  ASSERT_TRUE(rd::input::openSystemMenu(owner_));
  pump();
  ASSERT_EQ(screen_.menusAt.size(), 2u);
  EXPECT_EQ(screen_.menusAt[0].x, r.left + 37);
  EXPECT_EQ(screen_.menusAt[0].y, r.top + 23);
  EXPECT_EQ(screen_.menusAt[1].x, r.left);
  EXPECT_EQ(screen_.menusAt[1].y, r.top + GetSystemMetrics(SM_CYCAPTION));
}

}  // namespace
