// A dialog's keys and system commands as Win32 makes them behave.
#include <functional>

#include "controls.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

using namespace controlstest;

// Sends keys, mnemonics and system commands to the dialog and checks which command or focus change
// comes out. Input may only be queued by the call that makes it, so the tests pump messages before
// they look at notes or the focus. The second test calls the default procedures directly.
TEST_F(ControlsTest, DialogKeysReachTheirCommands) {
  struct Case {
    const char* what;
    std::function<void()> act;
    int id;
  };
  const Case cases[] = {
      {"Enter on a push button clicks it", [&] { SetFocus(item(kPush)); scripted::key(dlg_, VK_RETURN); }, kPush},
      {"Enter elsewhere gives IDOK", [&] { SetFocus(item(kEdit)); scripted::key(dlg_, VK_RETURN); }, IDOK},
      {"Esc gives IDCANCEL", [&] { scripted::key(dlg_, VK_ESCAPE); }, IDCANCEL},
      {"Alt+letter clicks the control named by it", [&] { scripted::altKey(dlg_, 'g'); }, kRadioC},
      {"the mnemonic is found without letter case", [&] { scripted::altKey(dlg_, 'P'); }, kPush},
      {"Alt+? clicks the button named &?", [&] { scripted::altKey(dlg_, '?'); }, kQuestion},
      {"the close box gives IDCANCEL", [&] { rd::input::closeBox(dlg_); }, IDCANCEL},
      {"Enter elsewhere gives the default push button",
       [&] {
         // This case stays last because the style remains set, and Enter in the edit would then no
         // longer give IDOK.
         SendMessageA(item(kPush), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
         SetFocus(item(kEdit));
         scripted::key(dlg_, VK_RETURN);
       },
       kPush},
  };
  for (const auto& c : cases) {
    notes.clear();
    c.act();
    pump();
    bool found = false;
    // Looks through all the notes, as moving the focus can add others around the click.
    for (const auto& n : notes) found |= n.id == c.id && n.code == BN_CLICKED;
    EXPECT_TRUE(found) << c.what;
  }
  // Tab goes to the next tab stop, selecting an edit's whole text.
  SetFocus(item(kCheck));
  scripted::key(dlg_, VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), item(kPush));
  SetWindowTextA(item(kEdit), "abc");
  // The button "&?", the label and the group box after Push are not tab stops, so Tab wraps round
  // to the edit, the first control.
  scripted::key(dlg_, VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), item(kEdit));
  DWORD start = 0, end = 0;
  SendMessageA(item(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  // A label's or a group box's mnemonic moves the focus to the next tab stop (here the
  // first, round the end), selecting an edit's whole text.
  for (char key : {'n', 'o'}) {
    // Starts away from the edit each time, so that finding the focus there proves the mnemonic
    // moved it.
    SetFocus(item(kCheck));
    notes.clear();
    scripted::altKey(dlg_, key);
    pump();
    EXPECT_EQ(GetFocus(), item(kEdit)) << key;
    SendMessageA(item(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end - start, 3u) << key;
    for (const auto& n : notes) EXPECT_NE(n.code, BN_CLICKED) << key << " clicked " << n.id;
  }
}

TEST_F(ControlsTest, SystemCommandsAreTakenWithoutTheirLowBits) {
  SetWindowLongPtrA(dlg_, GWL_STYLE, GetWindowLongA(dlg_, GWL_STYLE) | WS_MINIMIZEBOX);
  // The low four bits of a system command are not part of it: SC_MINIMIZE is 0xF020, and 0xF023
  // must act the same.
  DefWindowProcA(dlg_, WM_SYSCOMMAND, SC_MINIMIZE | 3, 0);
  EXPECT_TRUE(IsIconic(dlg_));
  DefWindowProcA(dlg_, WM_SYSCOMMAND, SC_RESTORE | 9, 0);
  EXPECT_FALSE(IsIconic(dlg_));
  notes.clear();
  // Closing goes through the dialog's own default procedure, which turns it into an IDCANCEL
  // command.
  DefDlgProcA(dlg_, WM_SYSCOMMAND, SC_CLOSE | 1, 0);
  pump();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().id, IDCANCEL);
}

}  // namespace
