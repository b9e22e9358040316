// A screen for tests: the platform's waits run the test's next step, so a test writes
// what the user does as a list of steps. Time is a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/trace.h"
#include "platform/user/screen.h"
#include "platform/winapi.h"

namespace rd::test {

class StepScreen final : public Screen {
 public:
  std::deque<std::function<void()>> steps;
  std::vector<std::pair<HWND, Change>> changes;
  std::vector<POINT> menusAt;  // where each popup menu opened
  std::vector<std::pair<HWND, bool>> moveLoops;  // the system menu's Move (false) or Size (true)
  std::set<HWND> trayUnseen;  // windows whose tray icon no notification area shows
  RECT work{0, 0, 1024, 768};

  void moveOrSize(HWND window, bool size) override { moveLoops.emplace_back(window, size); }
  bool trayIconUnseen(HWND window) const override { return trayUnseen.count(window) != 0; }
  RECT workArea() const override { return work; }

  void changed(HWND window, Change what) override { changes.emplace_back(window, what); }
  void menuOpened(HMENU, int x, int y, UINT, HWND) override { menusAt.push_back(POINT{x, y}); }
  void wait(std::optional<Millis>) override {
    if (steps.empty()) {
      // Nothing left to do: end every loop so that a broken test cannot hang.
      ADD_FAILURE() << "the program waited with no step left";
      PostQuitMessage(99);
      return;
    }
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
  }
  int count(HWND window, Change what) const {
    int n = 0;
    for (const auto& [w, c] : changes) n += (w == window && c == what) ? 1 : 0;
    return n;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<ManualClock>();
    clock_ = c.get();
    setClock(std::move(c));
    setScreen(&screen_);
    trace::setListener([this](const std::string& e) { events_.push_back(e); });
  }
  void TearDown() override {
    trace::setListener(nullptr);
    setScreen(nullptr);
    // Leave no quit request behind for the next test.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Runs posted input and everything it causes, as a message loop would.
  void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      HWND top = msg.hwnd;
      while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
      if (!top || !IsDialogMessageA(top, &msg)) DispatchMessageA(&msg);
    }
  }

  StepScreen screen_;
  ManualClock* clock_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace rd::test
