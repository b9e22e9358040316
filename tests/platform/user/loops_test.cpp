// Timers on the manual clock and modal loops that nest.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/windowtest.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

using rd::test::WindowTest;

const DLGTEMPLATE kPlain = {1, "plain", "Plain", 0, 0, 50, 20, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, "MS Sans Serif", 8, nullptr, 0};

// Filled by logProc in the order messages are handled. It outlives each test, so a test that
// compares it clears it first.
std::vector<std::string> arrivals;

// Logs a timer as title:timerID@time, with the manual clock read when the message is handled, not
// when it fell due. The title tells the windows apart, since they share one template.
INT_PTR logProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg != WM_TIMER && msg != WM_USER) return msg == WM_INITDIALOG ? TRUE : FALSE;
  char name[16];
  GetWindowTextA(dlg, name, sizeof name);
  if (msg == WM_TIMER) arrivals.push_back(std::string(name) + ":timer" + std::to_string(wParam) + "@" + std::to_string(rd::clock().now()));
  if (msg == WM_USER) arrivals.push_back(std::string(name) + ":user");
  return TRUE;
}

class LoopsTest : public WindowTest {
 protected:
  HWND window(const char* name) {
    HWND h = CreateDialogIndirectParamA(nullptr, &kPlain, nullptr, logProc, 0);
    SetWindowTextA(h, name);
    windows_.push_back(h);
    return h;
  }
  // Destroys the windows while the fixture's base is still set up.
  void TearDown() override {
    for (HWND h : windows_) DestroyWindow(h);
    WindowTest::TearDown();
  }
  // Moves the manual clock to `t`, handling what falls due on the way.
  void advanceTo(rd::Millis t) {
    while (clock_->stepTowards(t)) pump();
    // The loop ends without a pump when stepTowards returns false, so this one takes whatever is
    // still queued.
    pump();
  }
  std::vector<HWND> windows_;
};

TEST_F(LoopsTest, TimersFireInTimeOrderAndRepeat) {
  arrivals.clear();
  HWND a = window("a"), b = window("b");
  SetTimer(a, 1, 300, nullptr);
  SetTimer(b, 2, 100, nullptr);
  SetTimer(b, 3, 250, nullptr);
  // At 300 a's timer 1 precedes b's timer 2 because it was set first; at 500 timer 2 precedes
  // timer 3 for the same reason.
  advanceTo(650);
  // Timers due at the same moment come in the order they were set.
  EXPECT_EQ(arrivals, (std::vector<std::string>{"b:timer2@100", "b:timer2@200", "b:timer3@250", "a:timer1@300",
                                                "b:timer2@300", "b:timer2@400", "b:timer2@500", "b:timer3@500",
                                                "a:timer1@600", "b:timer2@600"}));
  KillTimer(b, 2);
  arrivals.clear();
  // Timer 2 would have fired at 700 and timer 1 is next due at 900, which leaves only timer 3 at 3
  // x 250 = 750.
  advanceTo(760);
  EXPECT_EQ(arrivals, (std::vector<std::string>{"b:timer3@750"}));
}

TEST_F(LoopsTest, AKilledTimerThatWasDueSendsNothing) {
  arrivals.clear();
  HWND a = window("a");
  SetTimer(a, 1, 100, nullptr);
  clock_->stepTowards(100);  // due, its message not yet taken
  KillTimer(a, 1);
  pump();
  EXPECT_TRUE(arrivals.empty());
}

TEST_F(LoopsTest, NestedModalLoopStillDeliversTimersAndPostedMessagesToOtherWindows) {
  arrivals.clear();
  HWND a = window("a");
  SetTimer(a, 7, 500, nullptr);
  std::string activeInside;
  // The steps run one by one inside the message box's loop, so they must be queued before
  // MessageBoxA, which returns only once the last one clicks OK.
  screen_.steps.push_back([&] {
    activeInside = rd::user::windowName(rd::user::activeModal()->window);
    PostMessageA(a, WM_USER, 0, 0);
  });
  screen_.steps.push_back([&] { clock_->stepTowards(500); });
  screen_.steps.push_back([&] {
    // Both reached the other window while the box was open.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"a:user", "a:timer7@500"}));
    HWND box = rd::user::activeModal()->window;
    rd::input::click(GetDlgItem(box, IDOK));
  });
  int answer = MessageBoxA(nullptr, "Inside", "Box", MB_OK);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(activeInside, "msgbox");
  EXPECT_FALSE(rd::user::activeModal().has_value());
}

TEST_F(LoopsTest, MessageBoxWithAnOwnerDisablesItMeanwhile) {
  HWND owner = window("owner");
  // Starts true so that the check below fails if the step never runs.
  bool enabledInside = true;
  screen_.steps.push_back([&] {
    enabledInside = IsWindowEnabled(owner) != FALSE;
    scripted::key(rd::user::activeModal()->window, VK_RETURN);
  });
  EXPECT_EQ(MessageBoxA(owner, "Owned", "Box", MB_OK), IDOK);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The owner is logged by its template name, plain, not by the title that window() gave it.
  EXPECT_NE(std::find(events_.begin(), events_.end(), "msgbox \"Owned\" \"Box\" owner=plain MB_OK"), events_.end());
}

TEST_F(LoopsTest, QuitEndsTheModalLoopItReachesAndIsPassedOn) {
  screen_.steps.push_back([] { PostQuitMessage(5); });
  EXPECT_EQ(MessageBoxA(nullptr, "Quit me", "Box", MB_OK), 0);
  MSG msg;
  // The box's loop took the quit message and returned 0, yet the message is here again with its
  // exit code 5 for the outer loop.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(LoopsTest, PostMessageFromAnotherThreadWakesTheLoop) {
  arrivals.clear();
  HWND a = window("a");
  std::thread other([a] { PostMessageA(a, WM_USER, 0, 0); });
  // Joining first makes sure that the message is queued before the pump.
  other.join();
  pump();
  EXPECT_EQ(arrivals, (std::vector<std::string>{"a:user"}));
}

}  // namespace
