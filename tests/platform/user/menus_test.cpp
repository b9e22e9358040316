// The system menu's own items as they stand each time it opens, and the refusal of an
// item that is greyed then.
#include <string>
#include <vector>

#include "support/windowtest.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace {

using rd::test::WindowTest;

const DLGTEMPLATE kPlain = {1, "plain", "Plain", 0, 0, 50, 20, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                            "MS Sans Serif", 8, nullptr, 0};

INT_PTR plainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

// The greyed standard items, in the menu's order: R(estore) M(ove) S(ize) N (minimize)
// X (maximize).
std::string greyed(HWND window) {
  std::string out;
  for (const auto& item : rd::user::menuItems(rd::user::systemMenuView(window))) {
    if (!item.grayed) continue;
    switch (item.id) {
      case SC_RESTORE: out += 'R'; break;
      case SC_MOVE: out += 'M'; break;
      case SC_SIZE: out += 'S'; break;
      case SC_MINIMIZE: out += 'N'; break;
      case SC_MAXIMIZE: out += 'X'; break;
      default: out += '?'; break;
    }
  }
  return out;
}

class MenusTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_ = CreateDialogIndirectParamA(nullptr, &kPlain, nullptr, plainProc, 0);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    WindowTest::TearDown();
  }
  // Opens the system menu; `whileOpen` runs in its loop, which is then dismissed.
  void openSystemMenu(std::function<void()> whileOpen) {
    screen_.steps.push_back([whileOpen] {
      whileOpen();
      rd::input::menuChoice(0);
    });
    DefWindowProcA(window_, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  }
  HWND window_ = nullptr;
};

TEST_F(MenusTest, TheStandardItemsFollowTheWindowEachTimeTheMenuOpens) {
  struct Case {
    const char* what;
    DWORD styles;  // added to the window's
    bool minimise;
    const char* greyed;
  };
  const Case cases[] = {
      {"no boxes, no sizing border", 0, false, "RSNX"},
      {"both boxes and a sizing border", WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, false, "R"},
      {"a minimise box only", WS_MINIMIZEBOX, false, "RSX"},
      {"minimised", WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, true, "SN"},
      {"maximised", WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZE, false, "MSX"},
  };
  DWORD plain = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
  for (const auto& c : cases) {
    SetWindowLongPtrA(window_, GWL_STYLE, static_cast<LONG_PTR>(plain | c.styles));
    ShowWindow(window_, c.minimise ? SW_MINIMIZE : SW_RESTORE);
    // What the program set since the last opening does not last.
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    std::string seen = "not opened";
    openSystemMenu([&] { seen = greyed(window_); });
    EXPECT_EQ(seen, c.greyed) << c.what;
  }
}

TEST_F(MenusTest, AnItemGreyedAsTheMenuOpensCannotBeChosen) {
  // Restore, greyed for a window that stands normal, even though the program enabled it.
  EnableMenuItem(GetSystemMenu(window_, FALSE), SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
  rd::input::Result chosen;
  openSystemMenu([&] { chosen = rd::input::menuChoice(SC_RESTORE); });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(chosen.why, "item 61728 is greyed");
  EnableMenuItem(GetSystemMenu(window_, FALSE), SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
  rd::input::Result direct = rd::input::systemMenuChoice(window_, SC_RESTORE);
  EXPECT_FALSE(direct);
  EXPECT_EQ(direct.why, "system menu item 61728 is greyed");
}

}  // namespace
