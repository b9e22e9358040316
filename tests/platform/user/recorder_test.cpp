// The message recorder itself: off unless started, and each way a message goes, with
// its window and parameters, in order.
#include "platform/user/recorder.h"

#include <vector>

#include "support/windowtest.h"

namespace {

using rd::test::WindowTest;
using rd::user::recorder::Entry;
using rd::user::recorder::Way;

const DLGTEMPLATE kPlain = {1, "plain",         "Plain", 0,       0, 50, 20, WS_POPUP | WS_CAPTION,
                            0, "MS Sans Serif", 8,       nullptr, 0};

INT_PTR declineAll(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

class RecorderTest : public WindowTest {
 protected:
  void TearDown() override {
    DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND dlg_ = CreateDialogIndirectParamA(nullptr, &kPlain, nullptr, declineAll, 0);
};

TEST_F(RecorderTest, KeepsNothingUnlessStarted) {
  constexpr UINT kMine = WM_USER + 100;
  SendMessageA(dlg_, kMine, 1, 2);
  rd::user::recorder::start();
  EXPECT_TRUE(rd::user::recorder::stop().empty());
  SendMessageA(dlg_, kMine, 1, 2);
  rd::user::recorder::start();
  SendMessageA(dlg_, kMine, 3, 4);
  EXPECT_EQ(rd::user::recorder::stop(), (std::vector<Entry>{{Way::Sent, dlg_, kMine, 3, 4},
                                                            {Way::DefDialog, dlg_, kMine, 3, 4},
                                                            {Way::DefWindow, dlg_, kMine, 3, 4}}));
  EXPECT_TRUE(rd::user::recorder::stop().empty());
}

TEST_F(RecorderTest, SentTakenFromTheQueueAndDefaultProcessingInOrder) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  rd::user::recorder::start();
  // The dialog's default processing answers WM_CLOSE with a posted IDCANCEL; a look at
  // the queue takes nothing, and dispatching what was taken sends nothing more.
  SendMessageA(dlg_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  const WPARAM command = MAKEWPARAM(IDCANCEL, BN_CLICKED);
  const LPARAM control = 0;  // the plain dialog has no Cancel button
  EXPECT_EQ(rd::user::recorder::stop(), (std::vector<Entry>{
                                            {Way::Sent, dlg_, WM_CLOSE, 0, 0},
                                            {Way::DefDialog, dlg_, WM_CLOSE, 0, 0},
                                            {Way::Posted, dlg_, WM_COMMAND, command, control},
                                            {Way::DefDialog, dlg_, WM_COMMAND, command, control},
                                            {Way::DefWindow, dlg_, WM_COMMAND, command, control},
                                        }));
}

}  // namespace
