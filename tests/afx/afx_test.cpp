// The class library on the platform: data exchange, modal runs, message routing,
// temporary objects.
#include <algorithm>
#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "afx/temporaries.h"
#include "support/windowtest.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

using rd::test::WindowTest;

enum : int { kEdit = 20, kList = 21, kCombo = 22, kCheck = 23, kButton = 24, kDialogId = 300 };

// The combo box sorts its entries and the list keeps them as added, which the tests' indexes rely
// on: entry 0 of the combo is Jazz although Rock goes in first. OK is the default button, so that
// Enter presses it.
const DLGITEMTEMPLATE kItems[] = {
    {kEdit, WC_EDIT, "", 0, 0, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kList, WC_LISTBOX, "", 0, 14, 60, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 0},
    {kCombo, WC_COMBOBOX, "", 0, 56, 60, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0},
    {kCheck, WC_BUTTON, "&Check", 70, 0, 40, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0},
    {kButton, WC_BUTTON, "&Button", 70, 20, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {IDOK, WC_BUTTON, "OK", 70, 40, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
};
const DLGTEMPLATE kTemplate = {kDialogId, "exchange", "Exchange", 0, 0, 120, 100,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "MS Sans Serif", 8, kItems,
                               static_cast<int>(std::size(kItems))};
const RDRESOURCE kResources[] = {{RT_DIALOG, kDialogId, &kTemplate, sizeof kTemplate}};

class CTestApp : public CWinApp {};
CTestApp app;

// Binds a member to each of four controls and logs the commands that reach the dialog, so a test
// can check both the exchanged values and the order of the routing.
class CExchangeDlg : public CDialog {
 public:
  CExchangeDlg() : CDialog(kDialogId, nullptr) {}
  CString m_strText, m_strLine, m_strGenre;
  int m_nCheck = 0;
  int m_nMax = 40;
  std::vector<std::string> log;

  // Runs in both directions: UpdateData(FALSE) and the opening of the dialog push the members into
  // the controls, OK takes the controls' values back.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kEdit, m_strText);
    DDX_LBString(pDX, kList, m_strLine);
    DDX_CBString(pDX, kCombo, m_strGenre);
    // Has to follow the combo's exchange directly: it tests the value just taken, and a failure
    // gives the focus to the control exchanged last.
    DDV_MaxChars(pDX, m_strGenre, m_nMax);
    DDX_Check(pDX, kCheck, m_nCheck);
  }
  BOOL OnInitDialog() override {
    // The entries go in before the base call, because that call pushes the members, and a string
    // can only select an entry that is already there.
    for (const char* l : {"Track 1", "Track 2", "Track 3"}) ::SendDlgItemMessageA(m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l));
    for (const char* g : {"Rock", "Jazz", "Sound clip", "Sound Track"}) ::SendDlgItemMessageA(m_hWnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g));
    return CDialog::OnInitDialog();
  }
  // Sees a command before the message map does. Only the low word, the control's id, is logged;
  // the notification code in the high word is not, so EN_UPDATE and EN_CHANGE of the edit field
  // give the same line.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    log.push_back("OnCommand " + std::to_string(LOWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }
  std::function<void()> onButton;  // what the button's handler does besides its line
  void OnButton() {
    log.push_back("OnButton");
    if (onButton) onButton();
  }
  void OnChangeEdit() { log.push_back("OnChangeEdit"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
ON_BN_CLICKED(kButton, OnButton)
ON_EN_CHANGE(kEdit, OnChangeEdit)
END_MESSAGE_MAP()

class AfxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RdRegisterModule("Z:\\opt\\test\\test.exe", kResources, 1);
  }
  // Gives the innermost modal window, a message box included. There must be one, as the result is
  // not tested.
  HWND active() { return rd::user::activeModal()->window; }
  // The dialog's next wait runs `step` on the open dialog.
  void then(std::function<void(CExchangeDlg&)> step) {
    // dialog_ is read when the step runs, not when it is queued, but it has to be set before
    // DoModal. The steps form a queue, one for each wait.
    screen_.steps.push_back([this, step] { step(*dialog_); });
  }
  CExchangeDlg* dialog_ = nullptr;
};

TEST_F(AfxTest, PushPutsMembersIntoControlsAndTakeBringsThemBack) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  dlg.m_strText = "hello";
  dlg.m_strLine = "track 2";   // a prefix, without letter case
  dlg.m_strGenre = "sound";    // the first sorted entry that begins with it
  dlg.m_nCheck = 1;
  std::string shown, line, genre;
  UINT check = 0;
  then([&](CExchangeDlg& d) {
    char text[64];
    ::GetDlgItemTextA(d.m_hWnd, kEdit, text, sizeof text);
    shown = text;
    auto sel = ::SendDlgItemMessageA(d.m_hWnd, kList, LB_GETCURSEL, 0, 0);
    ::SendDlgItemMessageA(d.m_hWnd, kList, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    line = text;
    ::GetDlgItemTextA(d.m_hWnd, kCombo, text, sizeof text);
    genre = text;
    check = ::IsDlgButtonChecked(d.m_hWnd, kCheck);
    // The user changes everything, then presses OK.
    scripted::typeText(::GetDlgItem(d.m_hWnd, kEdit), "new");
    scripted::clickLine(::GetDlgItem(d.m_hWnd, kList), 2, false);
    scripted::pickEntry(::GetDlgItem(d.m_hWnd, kCombo), 0);  // Jazz
    // The box was pushed as checked, so one click clears it and the take brings back 0.
    rd::input::click(::GetDlgItem(d.m_hWnd, kCheck));
    rd::input::click(::GetDlgItem(d.m_hWnd, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, "hello");
  EXPECT_EQ(line, "Track 2");
  // The sort ignores letter case, so "Sound clip" stands before "Sound Track"; by byte values the
  // capital T would come first.
  EXPECT_EQ(genre, "Sound clip");
  EXPECT_EQ(check, 1u);
  EXPECT_EQ(dlg.m_strText, "new");
  EXPECT_EQ(dlg.m_strLine, "Track 3");
  EXPECT_EQ(dlg.m_strGenre, "Jazz");
  EXPECT_EQ(dlg.m_nCheck, 0);
}

TEST_F(AfxTest, PushWithoutAMatchLeavesTheSelectionAndTakeOfNoSelectionIsEmpty) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  dlg.m_strLine = "Disc";
  // An entry has to begin with the member's text, not the reverse: "Rock" is no match for
  // "Rockabilly".
  dlg.m_strGenre = "Rockabilly";
  then([&](CExchangeDlg& d) {
    EXPECT_EQ(::SendDlgItemMessageA(d.m_hWnd, kList, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(::SendDlgItemMessageA(d.m_hWnd, kCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    scripted::key(d.m_hWnd, VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strLine, "");
  EXPECT_EQ(dlg.m_strGenre, "");
}

TEST_F(AfxTest, AnEqualTextPushSendsNoNotification) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  dlg.m_strText = "same";
  then([&](CExchangeDlg& d) {
    d.log.clear();
    d.UpdateData(FALSE);
    EXPECT_TRUE(d.log.empty());
    d.m_strText = "other";
    d.UpdateData(FALSE);
    // EN_UPDATE, then EN_CHANGE, each seen by OnCommand first.
    EXPECT_EQ(d.log, (std::vector<std::string>{"OnCommand 20", "OnCommand 20", "OnChangeEdit"}));
    scripted::key(d.m_hWnd, VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_strText, "other");  // Cancel takes nothing back
}

TEST_F(AfxTest, TooLongATextFailsTheTakeWithABoxAndTheDialogStaysOpen) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  // "Jazz" has 4 characters, one over the limit, yet the push lets it in; only the take complains.
  dlg.m_nMax = 3;
  dlg.m_strGenre = "Jazz";
  std::string boxSeen;
  then([&](CExchangeDlg& d) { rd::input::click(::GetDlgItem(d.m_hWnd, IDOK)); });
  screen_.steps.push_back([&] {
    boxSeen = rd::user::windowName(active());
    scripted::key(active(), VK_RETURN);  // answers the box
  });
  then([&](CExchangeDlg& d) {
    EXPECT_EQ(rd::user::windowName(active()), "exchange");
    EXPECT_EQ(GetFocus(), ::GetDlgItem(d.m_hWnd, kCombo));
    scripted::key(d.m_hWnd, VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(boxSeen, "msgbox");
  // Titled with the application's name, which a test that never ran AfxWinMain lacks.
  EXPECT_NE(std::find(events_.begin(), events_.end(),
                      "msgbox \"Enter no more than 3 characters.\" \"Error\" owner=exchange MB_OK|MB_ICONEXCLAMATION"),
            events_.end());
}

TEST_F(AfxTest, CommandsGoThroughOnCommandThenTheMapAndNotificationsByControlId) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  then([&](CExchangeDlg& d) {
    rd::input::click(::GetDlgItem(d.m_hWnd, kButton));
    scripted::key(d.m_hWnd, VK_ESCAPE);
  });
  dlg.DoModal();
  std::vector<std::string> clicks;
  for (const auto& l : dlg.log)
    if (l == "OnButton" || l == "OnCommand 24") clicks.push_back(l);
  EXPECT_EQ(clicks, (std::vector<std::string>{"OnCommand 24", "OnButton"}));
}

TEST_F(AfxTest, DoModalDisablesTheOwnerAndDestroysTheWindowAfterwards) {
  CExchangeDlg owner;
  dialog_ = &owner;
  // The inner dialog is given no parent, so the library takes the main window as its owner.
  app.m_pMainWnd = &owner;
  bool ownerEnabledInside = true;
  HWND innerWindow = nullptr;
  then([&](CExchangeDlg&) {
    CExchangeDlg inner;
    // Put at the front, so that the inner dialog's wait takes it before any step left for the
    // outer one.
    screen_.steps.push_front([&] {
      ownerEnabledInside = ::IsWindowEnabled(owner.m_hWnd) != FALSE;
      innerWindow = inner.m_hWnd;
      scripted::key(inner.m_hWnd, VK_ESCAPE);
    });
    EXPECT_EQ(inner.DoModal(), IDCANCEL);
    EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
    EXPECT_FALSE(::IsWindow(innerWindow));
    EXPECT_EQ(inner.m_hWnd, nullptr);
    ::PostQuitMessage(3);
  });
  // A quit that reaches the modal loop ends the run with -1 and is passed on.
  EXPECT_EQ(owner.DoModal(), -1);
  // The application object outlives this test's local dialog, so the pointer must not stay.
  app.m_pMainWnd = nullptr;
  EXPECT_FALSE(ownerEnabledInside);
  MSG msg;
  // Also takes the quit out of the queue, where it would end the modal loop of a later test.
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(AfxTest, AHandlersTemporariesOutliveOtherLookupsAndNestedLoops) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  // Far more device contexts than a handler meets, so that a freed object's memory
  // would be taken again by another.
  std::vector<HDC> dcs;
  for (int i = 0; i < 200; ++i) dcs.push_back(::CreateCompatibleDC(nullptr));
  dlg.onButton = [&] {
    // These three pointers are to temporary objects that the library owns; the handler must find
    // them valid until it returns.
    CDC* heldDc = CDC::FromHandle(dcs[0]);
    CWnd* heldEdit = dlg.GetDlgItem(kEdit);
    CMenu* heldMenu = dlg.GetSystemMenu(FALSE);
    int heldIntact = 0;
    // Each lookup could reuse the memory of a freed object. Had heldDc been freed, it would soon
    // show another handle and the count would stay below 200.
    for (HDC dc : dcs) heldIntact += CDC::FromHandle(dc) && heldDc->m_hDC == dcs[0];
    EXPECT_EQ(heldIntact, 200);
    CExchangeDlg inner;
    // Goes before the Escape already queued for the outer dialog, so the order is click, inner
    // Escape, outer Escape.
    screen_.steps.push_front([&] { scripted::key(inner.m_hWnd, VK_ESCAPE); });
    EXPECT_EQ(inner.DoModal(), IDCANCEL);  // its loop goes idle while this handler runs
    EXPECT_EQ(CDC::FromHandle(dcs[0]), heldDc);
    EXPECT_EQ(heldDc->m_hDC, dcs[0]);
    EXPECT_EQ(dlg.GetDlgItem(kEdit), heldEdit);
    EXPECT_EQ(dlg.GetSystemMenu(FALSE), heldMenu);
  };
  then([&](CExchangeDlg& d) { rd::input::click(::GetDlgItem(d.m_hWnd, kButton)); });
  then([&](CExchangeDlg& d) { scripted::key(d.m_hWnd, VK_ESCAPE); });
  dlg.DoModal();
  // Makes sure the handler ran, as the expectations inside it prove nothing otherwise.
  EXPECT_NE(std::find(dlg.log.begin(), dlg.log.end(), "OnButton"), dlg.log.end());
  for (HDC dc : dcs) ::DeleteDC(dc);
}

TEST_F(AfxTest, TheModalLoopFreesTemporariesWhenIdle) {
  CExchangeDlg dlg;
  dialog_ = &dlg;
  int markSeenBeforeIdle = 0, markSeenAfterIdle = -1;
  then([&](CExchangeDlg& d) {
    d.GetDlgItem(kEdit)->m_nModalResult = 7;  // marks the temporary object
    markSeenBeforeIdle = d.GetDlgItem(kEdit)->m_nModalResult;
    // Does nothing itself, but gives the loop a message to handle, after which it goes idle and
    // frees the temporaries before the next step.
    d.PostMessage(WM_NULL);
  });
  then([&](CExchangeDlg& d) {
    markSeenAfterIdle = d.GetDlgItem(kEdit)->m_nModalResult;  // a new object
    scripted::key(d.m_hWnd, VK_ESCAPE);
  });
  dlg.DoModal();
  EXPECT_EQ(markSeenBeforeIdle, 7);
  EXPECT_EQ(markSeenAfterIdle, 0);
}

TEST(TemporaryMapTest, ObjectsLiveUntilTheIdleTimeOutsideEveryHandler) {
  // Static, because a local struct's members cannot use the function's automatic variables.
  static int made = 0, freed = 0;
  struct Probe {
    Probe() { ++made; }
    ~Probe() { ++freed; }
  };
  afx::TemporaryMap<int, Probe> map;
  auto make = [] { return std::make_unique<Probe>(); };
  Probe* first = map.get(1, make);
  EXPECT_EQ(map.get(1, make), first);
  map.get(2, make);
  EXPECT_EQ(made, 2);
  {
    afx::HandlerScope outer;
    {
      afx::HandlerScope inner;
      // Two scopes are open here and one at the next call. Either holds off the freeing, so
      // leaving the inner one is not enough.
      afx::freeTemporaries();
    }
    afx::freeTemporaries();
    EXPECT_EQ(freed, 0);
  }
  afx::freeTemporaries();
  EXPECT_EQ(freed, 2);
  // The map was emptied, so key 1 gets a third object rather than a pointer to the freed one.
  map.get(1, make);
  EXPECT_EQ(made, 3);
}

TEST(CStringTest, TheLibrarysOperations) {
  CString s;
  s.Format("%s by %s", "Title", "Artist");
  EXPECT_EQ(s, "Title by Artist");
  EXPECT_EQ(s.GetLength(), 15);
  EXPECT_EQ(s.Right(6), "Artist");
  EXPECT_EQ(CString("ab").Right(5), "ab");
  EXPECT_EQ(s.Left(5), "Title");
  EXPECT_EQ(s.Mid(6, 2), "by");
  EXPECT_EQ(s.Find("by"), 6);
  // Counted from 0 at the front: of the small t's at 2, 11 and 14 the last is found.
  EXPECT_EQ(s.ReverseFind('t'), 14);
  EXPECT_EQ(s.CompareNoCase("title BY artist"), 0);
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_EQ(CString("x") + "y" + CString('z', 2), "xyzz");
}

TEST(GdiObjectTest, AnAttachedHandleIsDeletedWithItsObject) {
  size_t before = rd::gdi::liveBrushes();
  {
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 0, 0));
    EXPECT_EQ(rd::gdi::liveBrushes(), before + 1);
  }
  EXPECT_EQ(rd::gdi::liveBrushes(), before);
}

}  // namespace
