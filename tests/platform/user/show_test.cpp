// Hiding a window whose tray icon no notification area shows: it stays in the task bar,
// minimised, since the user could not find it again; once an area shows the icon, the
// window goes to it. Windows without an icon, or with one that shows, hide as always.
#include "support/windowtest.h"
#include "platform/user/input.h"

namespace {

using rd::test::WindowTest;

const DLGTEMPLATE kPlayer = {1, "player", "Player", 10, 10, 100, 40,
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 0, "MS Sans Serif", 8, nullptr, 0};

INT_PTR plainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class HideToTrayTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    player_ = CreateDialogIndirectParamA(nullptr, &kPlayer, nullptr, plainProc, 0);
  }
  void TearDown() override {
    if (IsWindow(player_)) DestroyWindow(player_);
    WindowTest::TearDown();
  }
  // The program's minimise to the tray: the default minimise, then the hide.
  void minimiseToTray() {
    SendMessageA(player_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowWindow(player_, SW_HIDE);
  }
  HWND player_ = nullptr;
};

TEST_F(HideToTrayTest, WithTheIconUnseenTheWindowStaysMinimisedUntilTheIconIsSeen) {
  screen_.trayUnseen.insert(player_);
  minimiseToTray();
  EXPECT_TRUE(IsWindowVisible(player_));
  EXPECT_TRUE(IsIconic(player_));
  // The task bar's click restores it as any minimised window; the next minimise stays too.
  EXPECT_TRUE(rd::input::taskbarClick(player_));
  pump();
  EXPECT_FALSE(IsIconic(player_));
  // A hide of a window that shows (after a tray command) minimises it as well.
  ShowWindow(player_, SW_HIDE);
  EXPECT_TRUE(IsWindowVisible(player_));
  EXPECT_TRUE(IsIconic(player_));
  // A notification area comes and shows the icon: the window goes to it.
  screen_.trayUnseen.clear();
  EXPECT_TRUE(rd::input::trayIconSeen(player_));
  EXPECT_FALSE(IsWindowVisible(player_));
  EXPECT_FALSE(rd::input::trayIconSeen(player_));
}

TEST_F(HideToTrayTest, AWindowRestoredMeanwhileStaysWhenTheIconIsSeen) {
  screen_.trayUnseen.insert(player_);
  minimiseToTray();
  ShowWindow(player_, SW_RESTORE);
  screen_.trayUnseen.clear();
  EXPECT_FALSE(rd::input::trayIconSeen(player_));
  EXPECT_TRUE(IsWindowVisible(player_));
  EXPECT_FALSE(IsIconic(player_));
}

TEST_F(HideToTrayTest, WithTheIconShownOrWithoutOneTheWindowHides) {
  minimiseToTray();
  EXPECT_FALSE(IsWindowVisible(player_));
  ShowWindow(player_, SW_RESTORE);
  // An unseen icon of another window changes nothing for this one.
  screen_.trayUnseen.insert(reinterpret_cast<HWND>(0x1234));
  ShowWindow(player_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(player_));
}

}  // namespace
