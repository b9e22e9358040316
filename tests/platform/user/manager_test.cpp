// What a window manager asks of the program's windows: a close request does what Alt+F4
// does, also for a window without a close box; a disabled owner takes no activation, no
// press and no close request, and its enabled popup comes forward instead; the system
// menu opens at the mouse for a click and below the caption from the keyboard; a move
// or size by the manager is told to the window as Windows tells it, and dialogs opened
// after it are placed from where the owner now is; the system menu's Move and Size hand
// the window to the manager.
#include <string>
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

// What a window hears of its moves, as "message wParam x,y" lines.
std::vector<std::string> heard;
int snapTo = 0;  // WM_WINDOWPOSCHANGING puts the left edge on a multiple of this

INT_PTR placeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto line = [&](const char* name, long x, long y) { heard.push_back(std::string(name) + " " + std::to_string(wParam) + " " + std::to_string(x) + "," + std::to_string(y)); };
  if (msg == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (snapTo) pos->x -= pos->x % snapTo;
    heard.push_back("changing");
  }
  if (msg == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    heard.push_back(std::string("changed") + ((pos->flags & SWP_NOMOVE) ? " nomove" : "") + ((pos->flags & SWP_NOSIZE) ? " nosize" : ""));
  }
  if (msg == WM_MOVE) line("move", static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (msg == WM_SIZE) line("size", LOWORD(lParam), HIWORD(lParam));
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

std::string text(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Where the client area begins on the screen: inside the frame's borders, below the caption.
POINT clientOrigin(HWND window) {
  RECT r, client;
  GetWindowRect(window, &r);
  GetClientRect(window, &client);
  LONG border = (r.right - r.left - client.right) / 2;
  return POINT{r.left + border, r.bottom - border - client.bottom};
}

TEST_F(ManagerTest, TheManagersMoveOrSizeIsToldAsWindowsTellsItAndTheRectanglesFollow) {
  HWND window = CreateDialogIndirectParamA(nullptr, &kOwner, nullptr, placeProc, 0);
  RECT start;
  GetWindowRect(window, &start);
  LONG w = start.right - start.left, h = start.bottom - start.top;
  RECT startClient;
  GetClientRect(window, &startClient);
  struct Case {
    const char* what;
    RECT to;
    int snap;
    RECT expected;
  } cases[] = {
      {"a move", {300, 200, 300 + w, 200 + h}, 0, {300, 200, 300 + w, 200 + h}},
      {"a size", {300, 200, 340 + w, 220 + h}, 0, {300, 200, 340 + w, 220 + h}},
      {"both", {17, 9, 17 + w, 9 + h}, 0, {17, 9, 17 + w, 9 + h}},
      {"the same place", {17, 9, 17 + w, 9 + h}, 0, {17, 9, 17 + w, 9 + h}},
      // The window's own WM_WINDOWPOSCHANGING has the last word, and the screen hears it.
      {"a move the window changes", {123, 50, 123 + w, 50 + h}, 50, {100, 50, 100 + w, 50 + h}},
  };
  RECT before = start;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    snapTo = c.snap;
    int geometryBefore = screen_.count(window, rd::Change::Geometry);
    ASSERT_TRUE(rd::input::placed(window, c.to));
    RECT r, client;
    GetWindowRect(window, &r);
    GetClientRect(window, &client);
    EXPECT_EQ(text({r.left, r.top}) + " " + text({r.right, r.bottom}),
              text({c.expected.left, c.expected.top}) + " " + text({c.expected.right, c.expected.bottom}));
    // The client area is the window less its frame, which stays.
    EXPECT_EQ(text({client.right, client.bottom}),
              text({c.expected.right - c.expected.left - (w - startClient.right), c.expected.bottom - c.expected.top - (h - startClient.bottom)}));
    POINT origin = clientOrigin(window);
    bool moved = r.left != before.left || r.top != before.top;
    bool sized = (r.right - r.left) != (before.right - before.left) || (r.bottom - r.top) != (before.bottom - before.top);
    std::vector<std::string> expected{"changing", std::string("changed") + (moved ? "" : " nomove") + (sized ? "" : " nosize")};
    if (moved) expected.push_back("move 0 " + text(origin));
    if (sized) expected.push_back("size 0 " + std::to_string(client.right) + "," + std::to_string(client.bottom));
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(screen_.count(window, rd::Change::Geometry) - geometryBefore, (moved || sized) ? 1 : 0);
    before = r;
  }
  snapTo = 0;
  EXPECT_FALSE(rd::input::placed(GetDlgItem(window, 0), RECT{0, 0, 1, 1}));
  DestroyWindow(window);
}

// Templates a dialog is made from, over an owner the manager has moved.
const DLGTEMPLATE kAt = {3, "at", "At", 8, 4, 60, 30, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, "MS Sans Serif", 8, nullptr, 0};
const DLGTEMPLATE kCentred = {4, "centred", "Centred", 0, 0, 60, 30, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER, 0,
                              "MS Sans Serif", 8, nullptr, 0};

TEST_F(ManagerTest, ADialogIsPlacedFromWhereItsOwnerNowIsAndStaysOnTheWorkArea) {
  screen_.work = RECT{0, 24, 1024, 768};
  RECT owner;
  GetWindowRect(owner_, &owner);
  LONG ow = owner.right - owner.left, oh = owner.bottom - owner.top;
  struct Case {
    const char* what;
    const DLGTEMPLATE* tmpl;
    POINT ownerAt;  // where the manager moved the owner
    bool owned;
  } cases[] = {
      {"the template's place, from the owner's client area", &kAt, {400, 300}, true},
      {"centred on the owner", &kCentred, {400, 300}, true},
      {"centred on the work area without an owner", &kCentred, {400, 300}, false},
      {"the owner near the right and bottom edges", &kAt, {1000, 760}, true},
      {"the owner above the work area", &kCentred, {-200, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rd::input::placed(owner_, RECT{c.ownerAt.x, c.ownerAt.y, c.ownerAt.x + ow, c.ownerAt.y + oh});
    HWND dialog = CreateDialogIndirectParamA(nullptr, c.tmpl, c.owned ? owner_ : nullptr, recordProc, 0);
    RECT r, o;
    GetWindowRect(dialog, &r);
    GetWindowRect(owner_, &o);
    LONG w = r.right - r.left, h = r.bottom - r.top;
    POINT want;
    if (c.tmpl == &kAt) {
      // 8,4 dialog units in base units of 6 by 13 pixels, rounded.
      POINT from = clientOrigin(owner_);
      want = POINT{from.x + 12, from.y + 7};
    } else {
      RECT around = c.owned ? o : screen_.work;
      want = POINT{around.left + (around.right - around.left - w) / 2, around.top + (around.bottom - around.top - h) / 2};
    }
    want.x = std::max(screen_.work.left, std::min(want.x, screen_.work.right - w));
    want.y = std::max(screen_.work.top, std::min(want.y, screen_.work.bottom - h));
    EXPECT_EQ(text({r.left, r.top}), text(want));
    EXPECT_GE(r.left, screen_.work.left);
    EXPECT_GE(r.top, screen_.work.top);
    EXPECT_LE(r.right, screen_.work.right);
    EXPECT_LE(r.bottom, screen_.work.bottom);
    DestroyWindow(dialog);
  }
}

TEST_F(ManagerTest, TheSystemMenusMoveAndSizeHandTheWindowToTheManager) {
  const DLGTEMPLATE sizing = {5, "sizing", "Sizing", 0, 0, 60, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, 0,
                              "MS Sans Serif", 8, nullptr, 0};
  HWND sizable = CreateDialogIndirectParamA(nullptr, &sizing, nullptr, recordProc, 0);
  EXPECT_TRUE(rd::input::systemMenuChoice(owner_, SC_MOVE));
  pump();
  // No sizing border: Size is greyed, and asked for anyway it starts nothing.
  EXPECT_FALSE(rd::input::systemMenuChoice(owner_, SC_SIZE));
  PostMessageA(owner_, WM_SYSCOMMAND, SC_SIZE, 0);
  pump();
  EXPECT_TRUE(rd::input::systemMenuChoice(sizable, SC_SIZE));
  pump();
  // A minimised window is not moved.
  ShowWindow(owner_, SW_MINIMIZE);
  PostMessageA(owner_, WM_SYSCOMMAND, SC_MOVE, 0);
  pump();
  EXPECT_EQ(screen_.moveLoops, (std::vector<std::pair<HWND, bool>>{{owner_, false}, {sizable, true}}));
  DestroyWindow(sizable);
}

}  // namespace
