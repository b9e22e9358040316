// The headless screen, as the scenario runner drives the program on it: fixed metrics
// (the positions and sizes that transcripts show), every change reported to whoever
// listens, and each wait handed over with the deadline of the next alarm.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/winapi.h"
#include "screens/headless/headless.h"

namespace {

enum : int { kEdit = 10 };

const DLGITEMTEMPLATE kItems[] = {
    {kEdit, WC_EDIT, "", 8, 16, 40, 24, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
};
const DLGTEMPLATE kDialog = {1, "test", "Test", 0, 0, 100, 80, WS_POPUP | WS_CAPTION | DS_CENTER | WS_VISIBLE,
                             0, "MS Sans Serif", 8, kItems, 1};

INT_PTR quietProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<rd::ManualClock>();
    clock_ = c.get();
    rd::setClock(std::move(c));
    rd::setScreen(&screen_);
  }
  void TearDown() override {
    if (dlg_) DestroyWindow(dlg_);
    rd::setScreen(nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void openDialog() {
    dlg_ = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, quietProc, 0);
    ASSERT_NE(dlg_, nullptr);
  }

  std::vector<std::optional<rd::Millis>> deadlines_;
  std::function<void(std::optional<rd::Millis>)> onWait_ = [](std::optional<rd::Millis>) {};
  rd::HeadlessScreen screen_{[this](std::optional<rd::Millis> deadline) {
    deadlines_.push_back(deadline);
    onWait_(deadline);
  }};
  rd::ManualClock* clock_ = nullptr;
  HWND dlg_ = nullptr;
};

TEST_F(HeadlessTest, DialogUnitsAndMetricsAreFixedAndTheScreenSizeIsTheRunnersToSet) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
  screen_.setScreenSize({800, 600});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);

  openDialog();
  // Base units 6 x 13: a dialog unit is 6/4 pixels across and 13/8 down.
  RECT client{};
  GetClientRect(dlg_, &client);
  EXPECT_EQ(client.right - client.left, 150);
  EXPECT_EQ(client.bottom - client.top, 130);
  RECT edit{};
  GetWindowRect(GetDlgItem(dlg_, kEdit), &edit);
  EXPECT_EQ(edit.right - edit.left, 60);
  EXPECT_EQ(edit.bottom - edit.top, 39);
  // DS_CENTER centres on the size the runner set.
  RECT frame{};
  GetWindowRect(dlg_, &frame);
  EXPECT_EQ(frame.left, (800 - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, (600 - (frame.bottom - frame.top)) / 2);
}

TEST_F(HeadlessTest, ChangesReachTheListenerAsTheyHappen) {
  using Heard = std::vector<std::pair<HWND, rd::Change>>;
  Heard heard;
  screen_.setChangeListener([&](HWND h, rd::Change what) { heard.emplace_back(h, what); });
  openDialog();
  HWND edit = GetDlgItem(dlg_, kEdit);
  auto heardOf = [&](rd::Change what) { return std::count(heard.begin(), heard.end(), std::pair{edit, what}); };
  heard.clear();
  SetWindowTextA(edit, "abc");
  EXPECT_EQ(heardOf(rd::Change::Text), 1);
  heard.clear();
  EnableWindow(edit, FALSE);
  EXPECT_EQ(heardOf(rd::Change::Enabled), 1);
  EXPECT_EQ(heardOf(rd::Change::Text), 0);
  screen_.setChangeListener(nullptr);
}

// A loop with nothing to do hands the wait over with the next alarm's time; the driver
// moves the clock there and the timer's message comes.
TEST_F(HeadlessTest, EachWaitHandsOverTheDeadlineOfTheNextAlarm) {
  openDialog();
  SetTimer(dlg_, 1, 250, nullptr);
  onWait_ = [this](std::optional<rd::Millis> deadline) {
    if (!deadline) {
      ADD_FAILURE() << "a wait without a deadline while a timer runs";
      PostQuitMessage(1);
      return;
    }
    clock_->stepTowards(*deadline);
  };
  int timers = 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && ++timers == 2) {
      KillTimer(dlg_, 1);
      PostQuitMessage(0);
    }
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(timers, 2);
  EXPECT_EQ(deadlines_, (std::vector<std::optional<rd::Millis>>{250, 500}));
  EXPECT_EQ(clock_->now(), 500);
}

}  // namespace
