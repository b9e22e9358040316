// The controls as Win32 makes them behave: notification orders, searches, sorting.
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

using rd::test::WindowTest;

// kRadioA to kCheck must stay in a row: recordProc picks the buttons out by that range.
enum : int {
  kEdit = 10,
  kList = 11,
  kCombo = 12,
  kRadioA = 13,
  kRadioB = 14,
  kRadioC = 15,
  kCheck = 16,
  kPush = 17,
  kQuestion = 18,
  kLabel = 19,
  kGroup = 20
};

// The order of the entries is the order of the Tab key, and several tests lean on it. The tab
// stops are the edit, the list, the combo box, the check box and the push button; the label and
// the group box come after the last of them, so the next stop from either is the edit again. The
// list box has LBS_NOTIFY because without it a list tells its parent nothing of selections.
const DLGITEMTEMPLATE kItems[] = {
    {kEdit, WC_EDIT, "", 0, 0, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kList, WC_LISTBOX, "", 0, 14, 60, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 0},
    {kCombo, WC_COMBOBOX, "", 0, 56, 60, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0},
    {kRadioA, WC_BUTTON, "&Alpha", 70, 0, 40, 10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0},
    {kRadioB, WC_BUTTON, "&Beta", 70, 10, 40, 10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0},
    {kRadioC, WC_BUTTON, "&Gamma", 70, 20, 40, 10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0},
    {kCheck, WC_BUTTON, "&Check", 70, 30, 40, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0},
    {kPush, WC_BUTTON, "&Push", 70, 40, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kQuestion, WC_BUTTON, "&?", 70, 56, 20, 14, WS_CHILD | WS_VISIBLE, 0, 0},
    {kLabel, WC_STATIC, "&Name:", 0, 80, 30, 8, WS_CHILD | WS_VISIBLE, 0, 0},
    {kGroup, WC_BUTTON, "&Options", 70, 72, 40, 20, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0},
};
const DLGTEMPLATE kDialog = {1, "test", "Test", 0, 0, 120, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             0, "MS Sans Serif", 8, kItems, static_cast<int>(std::size(kItems))};

// What the dialog was told, with what could be seen at that moment.
struct Note {
  int id;
  int code;
  // What it holds depends on the control: the edit's text and how often it was shown, the four
  // check states, or the list's selected line. For other senders it stays empty.
  std::string seen;
};
// Global because the dialog procedure is a plain function and has no way to the test object. SetUp
// empties it for each test.
std::vector<Note> notes;
// recordProc reads through this at any command from the edit, so it must be set before the dialog
// is made.
rd::test::StepScreen* screenSeen = nullptr;
UINT colorAsked = 0;  // the last WM_CTLCOLOR* the dialog had

// One digit a button, in the order Alpha, Beta, Gamma, Check: "0100" means that only Beta is
// checked.
std::string checks(HWND dlg) {
  std::string s;
  for (int id : {kRadioA, kRadioB, kRadioC, kCheck}) s += std::to_string(IsDlgButtonChecked(dlg, id));
  return s;
}

// Records each WM_COMMAND at the moment it is sent, together with the control's state then. That
// is how the tests tell whether a control changed before or after it told its parent; looking once
// the action is over would show only the final state.
INT_PTR recordProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return TRUE;
  // The WM_CTLCOLOR* messages have consecutive numbers, so one range takes them all. The procedure
  // then returns FALSE, which leaves the choice of colours to the default handling.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) colorAsked = msg;
  if (msg != WM_COMMAND) return FALSE;
  // Enter, Esc and the close box arrive as IDOK or IDCANCEL with a code of 0, which equals
  // BN_CLICKED. The tests can therefore look for them as they do for a button's click.
  int id = LOWORD(wParam), code = HIWORD(wParam);
  std::string seen;
  if (id == kEdit) {
    char text[64];
    GetWindowTextA(reinterpret_cast<HWND>(lParam), text, sizeof text);
    // The count is of the text changes the screen has had for this edit so far, so it stays behind
    // while a new text is not shown yet.
    seen = std::string(text) + "/shown" + std::to_string(screenSeen->count(reinterpret_cast<HWND>(lParam), rd::Change::Text));
  } else if (id >= kRadioA && id <= kCheck) {
    seen = checks(dlg);
  } else if (id == kList) {
    seen = std::to_string(SendDlgItemMessageA(dlg, kList, LB_GETCURSEL, 0, 0));
  }
  notes.push_back({id, code, seen});
  return TRUE;
}

class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Emptied before the dialog is made, not after, so what the controls send during creation
    // stays in the list. Tests that need a clean start clear it again.
    notes.clear();
    screenSeen = &screen_;
    dlg_ = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, recordProc, 0);
    ASSERT_NE(dlg_, nullptr);
  }
  void TearDown() override {
    // The dialog goes first, while what the base class set up is still there.
    DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND item(int id) { return GetDlgItem(dlg_, id); }
  // Returns copies, so the result stays good when more notes come in or the list is cleared.
  std::vector<Note> notesOf(int id) {
    std::vector<Note> out;
    for (const auto& n : notes)
      if (n.id == id) out.push_back(n);
    return out;
  }
  // Serves list and combo box alike, since LB_ADDSTRING and CB_ADDSTRING both take the text in
  // lParam.
  void addLines(int id, UINT msg, std::initializer_list<const char*> lines) {
    for (const char* l : lines) SendMessageA(item(id), msg, 0, reinterpret_cast<LPARAM>(l));
  }

  HWND dlg_ = nullptr;
};

TEST_F(ControlsTest, EditTellsUpdateBeforeTheTextShowsAndChangeAfter) {
  ASSERT_TRUE(scripted::typeText(item(kEdit), "ab"));
  pump();
  auto edit = notesOf(kEdit);
  std::vector<std::pair<int, std::string>> got;
  for (const auto& n : edit)
    if (n.code == EN_UPDATE || n.code == EN_CHANGE) got.emplace_back(n.code, n.seen);
  // Each letter gives one pair. At "a" the update comes with the new text in the edit but nothing
  // shown yet (0), and the change after it was shown (1); "ab" repeats this with 1 and 2.
  std::vector<std::pair<int, std::string>> want = {
      {EN_UPDATE, "a/shown0"}, {EN_CHANGE, "a/shown1"}, {EN_UPDATE, "ab/shown1"}, {EN_CHANGE, "ab/shown2"}};
  EXPECT_EQ(got, want);
  // The edit has the focus before the first letter reaches it, so that note leads.
  EXPECT_EQ(edit.front().code, EN_SETFOCUS);
}

TEST_F(ControlsTest, EditSetTextNotifiesOnlyWhenTheTextChanges) {
  SetWindowTextA(item(kEdit), "same");
  // Counted after the first call, which changes an empty text and so sends notes of its own.
  size_t before = notes.size();
  SetWindowTextA(item(kEdit), "same");
  EXPECT_EQ(notes.size(), before);
  SetWindowTextA(item(kEdit), "other");
  // Exactly one update and one change, and fatal because the two lines below index the notes.
  ASSERT_EQ(notes.size(), before + 2);
  EXPECT_EQ(notes[before].code, EN_UPDATE);
  EXPECT_EQ(notes[before + 1].code, EN_CHANGE);
}

TEST_F(ControlsTest, AutoButtonsChangeStateBeforeTheyTellTheParent) {
  struct Case {
    int click;
    std::string seenAtClick;
  };
  // Radios of one group uncheck each other; a radio clicked again still notifies.
  for (const Case& c : {Case{kRadioB, "0100"}, Case{kRadioC, "0010"}, Case{kRadioC, "0010"}, Case{kCheck, "0011"},
                        Case{kCheck, "0010"}}) {
    // Only the notes are cleared, not the buttons: each case goes on from the state the last one
    // left. That is why the check box reads "0011", with Gamma still on, and then "0010".
    notes.clear();
    ASSERT_TRUE(rd::input::click(item(c.click)));
    pump();
    ASSERT_EQ(notesOf(c.click).size(), 1u);
    EXPECT_EQ(notesOf(c.click)[0].code, BN_CLICKED);
    EXPECT_EQ(notesOf(c.click)[0].seen, c.seenAtClick) << "click on " << c.click;
  }
}

TEST_F(ControlsTest, ListSelectionByMessageSendsNothingByMouseSelchangeThenDblclk) {
  addLines(kList, LB_ADDSTRING, {"Track 1", "Track 2", "Track 3"});
  // A program that sets the selection itself knows of it already, so the list sends no
  // LBN_SELCHANGE.
  SendMessageA(item(kList), LB_SETCURSEL, 2, 0);
  EXPECT_TRUE(notesOf(kList).empty());

  ASSERT_TRUE(scripted::clickLine(item(kList), 1, true));
  pump();
  std::vector<std::pair<int, std::string>> got;
  for (const auto& n : notesOf(kList)) got.emplace_back(n.code, n.seen);
  std::vector<std::pair<int, std::string>> want = {{LBN_SETFOCUS, "2"}, {LBN_SELCHANGE, "1"}, {LBN_DBLCLK, "1"}};
  EXPECT_EQ(got, want);
}

TEST_F(ControlsTest, ListAndComboSearchByPrefixWithoutCase) {
  addLines(kList, LB_ADDSTRING, {"Track 1", "Track 2", "track 10"});
  struct Case {
    int start;
    const char* text;
    LRESULT found;
  };
  for (const Case& c : {Case{-1, "TRACK", 0}, Case{0, "track", 1}, Case{1, "track 1", 2}, Case{2, "Track 1", 0},
                        Case{-1, "", 0}, Case{-1, "Disc", LB_ERR}}) {
    EXPECT_EQ(SendMessageA(item(kList), LB_FINDSTRING, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.start << " " << c.text;
  }
  // LB_SELECTSTRING selects what it finds; no match keeps the selection.
  SendMessageA(item(kList), LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(item(kList), LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Disc")), LB_ERR);
  EXPECT_EQ(SendMessageA(item(kList), LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(item(kList), LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("")), 0);
  EXPECT_EQ(SendMessageA(item(kList), LB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(notesOf(kList).empty());
}

// Five lines show (40 dialog units at 13 pixels a line): PageDown moves to the last line
// shown, then a page on; PageUp comes back the same way.
TEST_F(ControlsTest, ListPageKeysMoveToTheLastLineShownAndBack) {
  for (int i = 0; i < 20; ++i) {
    std::string line = "Track " + std::to_string(i + 1);
    SendMessageA(item(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageA(item(kList), LB_SETCURSEL, 0, 0);
  // The keys are given to the dialog and go on to the control with the focus, so the list must
  // have it.
  SetFocus(item(kList));
  const std::pair<UINT, LRESULT> keys[] = {{VK_NEXT, 4}, {VK_NEXT, 8}, {VK_PRIOR, 4}, {VK_PRIOR, 0}};
  for (auto [vk, line] : keys) {
    scripted::key(dlg_, vk);
    pump();
    EXPECT_EQ(SendMessageA(item(kList), LB_GETCURSEL, 0, 0), line) << "after key " << vk;
  }
}

// A selection by message scrolls its line into view, also a line selected already that
// the list was scrolled away from; LB_SETTOPINDEX puts its line at the top whatever is
// selected. A combo box's dropped list shows the selected entry (three lines show).
TEST_F(ControlsTest, ListSelectionsScrollIntoViewAndTheTopIndexStaysWhereItIsPut) {
  for (int i = 0; i < 20; ++i) {
    std::string line = "Track " + std::to_string(i + 1);
    SendMessageA(item(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  auto list = [&](UINT msg, WPARAM wParam, LPARAM lParam = 0) { SendMessageA(item(kList), msg, wParam, lParam); };
  auto find = [&](const char* t) { list(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t)); };
  struct Case {
    const char* what;
    std::function<void()> act;
    int sel, top;
  };
  // The cases build on each other and can't be reordered. Selecting 12 puts it at the top, with 12
  // to 16 shown, so selecting 14 scrolls nothing. After the top is set to 0, selecting 14 again
  // brings it back as the top line. With 20 lines and five shown, 15 is the last top index that
  // still fills the list.
  const Case cases[] = {
      {"LB_SETCURSEL below the lines shown", [&] { list(LB_SETCURSEL, 12); }, 12, 12},
      {"LB_SETCURSEL of a line shown", [&] { list(LB_SETCURSEL, 14); }, 14, 12},
      {"LB_SETTOPINDEX away from the selection", [&] { list(LB_SETTOPINDEX, 0); }, 14, 0},
      {"LB_SETCURSEL of the line selected already", [&] { list(LB_SETCURSEL, 14); }, 14, 14},
      {"LB_SELECTSTRING above the lines shown", [&] { find("track 3"); }, 2, 2},
      {"LB_SETTOPINDEX below the selection", [&] { list(LB_SETTOPINDEX, 15); }, 2, 15},
      {"LB_SELECTSTRING of the line selected already", [&] { find("Track 3"); }, 2, 2},
      {"LB_SELECTSTRING that finds nothing", [&] { list(LB_SETTOPINDEX, 9); find("Disc"); }, 2, 9},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(rd::user::selectedLine(item(kList)), c.sel) << c.what;
    EXPECT_EQ(rd::user::topLine(item(kList)), c.top) << c.what;
  }

  HWND combo = item(kCombo);
  SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Track 9"));
  // Asked for, not assumed: the combo box sorts its entries as text, so "Track 10" stands before
  // "Track 2" and "Track 9" comes last, at 19.
  int selected = rd::user::selectedLine(combo);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  int top = rd::user::topLine(combo);
  // With three lines shown, the top may be the selected line or one of the two before it.
  EXPECT_TRUE(selected >= top && selected < top + 3)
      << "dropped with " << selected << " selected, " << top << " at the top";
  // Selecting while the list is down must scroll it too, here all the way from the end to the
  // first entry.
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(rd::user::topLine(combo), 0) << "a selection while dropped";
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ControlsTest, SortedComboKeepsCaseInsensitiveOrderAndShowsTheSelection) {
  addLines(kCombo, CB_ADDSTRING, {"Rock", "acid", "Blues", "rap", "Rock & Roll", "R&B"});
  std::vector<std::string> order;
  for (int i = 0; i < SendMessageA(item(kCombo), CB_GETCOUNT, 0, 0); ++i) {
    char text[32];
    SendMessageA(item(kCombo), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    order.emplace_back(text);
  }
  // Case is ignored, so "acid" stands before "Blues" and "rap" before "Rock". "R&B" comes before
  // "rap" because "&" sorts ahead of the letters, and "Rock" before "Rock & Roll" because it is
  // the start of it.
  EXPECT_EQ(order, (std::vector<std::string>{"acid", "Blues", "R&B", "rap", "Rock", "Rock & Roll"}));
  // Filled with "x" first, so that an empty result shows the call wrote it. Adding entries selects
  // none of them.
  char text[32] = "x";
  GetWindowTextA(item(kCombo), text, sizeof text);
  EXPECT_STREQ(text, "");
  // "ROCK" is a prefix of entries 4 and 5, and the first one is taken.
  EXPECT_EQ(SendMessageA(item(kCombo), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ROCK")), 4);
  GetWindowTextA(item(kCombo), text, sizeof text);
  EXPECT_STREQ(text, "Rock");
  // An entry has to start with the text asked for; that "Rock" is the start of "Rockabilly"
  // doesn't count. The failed search leaves the selection alone.
  EXPECT_EQ(SendMessageA(item(kCombo), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Rockabilly")), CB_ERR);
  GetWindowTextA(item(kCombo), text, sizeof text);
  EXPECT_STREQ(text, "Rock");
}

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
         // Has to be the last case. Once kPush is the default button, Enter in the edit clicks it,
         // and the earlier case that expects IDOK would fail.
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
    // Any match will do, since an action can send other notes around the click, such as those for
    // a change of focus.
    for (const auto& n : notes) found |= n.id == c.id && n.code == BN_CLICKED;
    EXPECT_TRUE(found) << c.what;
  }
  // Tab goes to the next tab stop, selecting an edit's whole text.
  SetFocus(item(kCheck));
  scripted::key(dlg_, VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), item(kPush));
  SetWindowTextA(item(kEdit), "abc");
  // After the push button come only controls without WS_TABSTOP, so Tab goes round to the edit,
  // the first in the table.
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
    // Moves the focus off the edit, where the last step left it, so that finding it there again is
    // the work of the key.
    SetFocus(item(kCheck));
    notes.clear();
    scripted::altKey(dlg_, key);
    pump();
    EXPECT_EQ(GetFocus(), item(kEdit)) << key;
    SendMessageA(item(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end - start, 3u) << key;
    // The group box is of the button class as well, so its mnemonic could be taken for a click; it
    // must only move the focus.
    for (const auto& n : notes) EXPECT_NE(n.code, BN_CLICKED) << key << " clicked " << n.id;
  }
}

TEST_F(ControlsTest, EachClassShowsItsValueAndAsksItsColoursAsItsKindDoes) {
  SetWindowTextA(item(kEdit), "typed");
  addLines(kList, LB_ADDSTRING, {"one", "two"});
  SendMessageA(item(kList), LB_SETCURSEL, 1, 0);
  addLines(kCombo, CB_ADDSTRING, {"beta", "alpha"});
  // Entry 0 is "alpha" although it was added second, because the combo box sorts.
  SendMessageA(item(kCombo), CB_SETCURSEL, 0, 0);
  CheckDlgButton(dlg_, kCheck, BST_CHECKED);
  struct Case {
    HWND window;
    std::string shown;
    UINT colorMessage;
  };
  // The combo box asks for its colours as a list box, not as an edit. Buttons give their check
  // state as the value, so the push button, which has none, shows "0". The label keeps its "&",
  // since the value is the text as set and not as drawn.
  const Case cases[] = {
      {item(kEdit), "typed", WM_CTLCOLOREDIT},   {item(kList), "two", WM_CTLCOLORLISTBOX},
      {item(kCombo), "alpha", WM_CTLCOLORLISTBOX}, {item(kCheck), "1", WM_CTLCOLORBTN},
      {item(kPush), "0", WM_CTLCOLORBTN},        {item(kLabel), "&Name:", WM_CTLCOLORSTATIC},
      {dlg_, "Test", WM_CTLCOLORDLG},
  };
  for (const auto& c : cases) {
    // Set back to 0, so that a control that asks nothing isn't credited with the message of the
    // one before.
    colorAsked = 0;
    rd::user::controlColors(c.window);
    EXPECT_EQ(colorAsked, c.colorMessage) << c.shown;
    EXPECT_EQ(rd::user::shownValue(c.window), c.shown);
  }
  // A read-only edit is coloured as a static text.
  SetWindowLongPtrA(item(kEdit), GWL_STYLE, GetWindowLongPtrA(item(kEdit), GWL_STYLE) | ES_READONLY);
  rd::user::controlColors(item(kEdit));
  EXPECT_EQ(colorAsked, static_cast<UINT>(WM_CTLCOLORSTATIC));
}

TEST_F(ControlsTest, ComboBoxKeysDropMoveTakeAndCancelAsADropDownList) {
  addLines(kCombo, CB_ADDSTRING, {"a", "b", "c", "d", "e"});
  using rd::input::Keystroke;
  // A letter carries only its character and no key code, while Enter, Esc and Tab carry both. The
  // two Alt strokes differ from the plain arrows only in their last flag.
  const Keystroke f4{VK_F4}, down{VK_DOWN}, up{VK_UP}, home{VK_HOME}, end{VK_END}, enter{VK_RETURN, '\r'},
      esc{VK_ESCAPE, '\x1b'}, tab{VK_TAB, '\t'}, altDown{VK_DOWN, 0, false, true}, altUp{VK_UP, 0, false, true},
      letterD{0, 'd'};
  struct Case {
    const char* what;
    std::vector<Keystroke> keys;
    std::vector<int> heard;  // the combo box's notifications, then the dialog's commands
    const char* selected;
    bool dropped;
  };
  // The ways a dropped list closes: each tells first whether the choice was taken or cancelled,
  // and then that the list is gone.
  const std::vector<int> dropped{CBN_DROPDOWN}, taken{CBN_SELENDOK, CBN_CLOSEUP}, cancelled{CBN_SELENDCANCEL, CBN_CLOSEUP};
  auto join = [](std::vector<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Every case starts closed with "b" selected. F4, Down, Enter goes to "c" and takes it. With
  // Esc, two Downs go to "d" and tell of it twice, but the return to "b" sends no LBN-like change
  // of its own, only the cancel and the close. In the closed case the selection runs c, d, c, a,
  // with one CBN_SELCHANGE for each step.
  const Case cases[] = {
      {"F4 drops, Down moves, Enter takes", {f4, down, enter}, join({dropped, {CBN_SELCHANGE}, taken}), "c", false},
      {"F4 twice takes what is highlighted", {f4, f4}, join({dropped, taken}), "b", false},
      {"Alt+Up closes as it takes", {altDown, end, altUp}, join({dropped, {CBN_SELCHANGE}, taken}), "e", false},
      {"Esc puts back the entry selected when it dropped", {altDown, down, down, esc},
       join({dropped, {CBN_SELCHANGE, CBN_SELCHANGE}, cancelled}), "b", false},
      {"a second Esc cancels the dialog", {f4, esc, esc}, join({dropped, cancelled, {IDCANCEL}}), "b", false},
      {"Tab moves the focus away, which cancels", {f4, down, tab}, join({dropped, {CBN_SELCHANGE}, cancelled, {CBN_KILLFOCUS}}),
       "b", false},
      {"closed, the arrows, Home and a letter move the selection", {down, letterD, up, home},
       {CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}, "a", false},
      {"closed, Enter is the dialog's", {enter}, {IDOK}, "b", false},
      {"dropped, a letter moves the highlight", {f4, letterD}, join({dropped, {CBN_SELCHANGE}}), "d", true},
  };
  for (const auto& c : cases) {
    // A case can end with the list down or the focus elsewhere, so each round closes, selects and
    // focuses anew. The notes are cleared only after the pump, so what this sends isn't taken for
    // the answer to the keys.
    SendMessageA(item(kCombo), CB_SHOWDROPDOWN, FALSE, 0);
    SendMessageA(item(kCombo), CB_SETCURSEL, 1, 0);
    SetFocus(item(kCombo));
    pump();
    notes.clear();
    for (const Keystroke& k : c.keys) ASSERT_TRUE(rd::input::press(dlg_, k)) << c.what;
    pump();
    std::vector<int> heard;
    for (const auto& n : notes) {
      // Notifications and commands go into one list in the order they came, which is how a case
      // can demand that the list closes before the dialog hears IDCANCEL. Notes from other
      // controls, such as one that gains the focus, are left out.
      if (n.id == kCombo) heard.push_back(n.code);
      else if ((n.id == IDOK || n.id == IDCANCEL) && n.code == BN_CLICKED) heard.push_back(n.id);
    }
    EXPECT_EQ(heard, c.heard) << c.what;
    char text[8] = "";
    // The combo box's text follows the highlight even while the list is down, so the last case
    // reads "d" before anything is taken.
    GetWindowTextA(item(kCombo), text, sizeof text);
    EXPECT_STREQ(text, c.selected) << c.what;
    EXPECT_EQ(rd::user::comboDropped(item(kCombo)), c.dropped) << c.what;
  }
}

TEST_F(ControlsTest, SystemCommandsAreTakenWithoutTheirLowBits) {
  // The dialog's template gives it no minimize box, so the style is added before it is told to
  // minimize.
  SetWindowLongPtrA(dlg_, GWL_STYLE, GetWindowLongA(dlg_, GWL_STYLE) | WS_MINIMIZEBOX);
  // Windows uses the low four bits of a system command for itself, so they must be masked off
  // before comparing: SC_MINIMIZE is 0xF020 and comes here as 0xF023. A plain comparison would not
  // know the command.
  DefWindowProcA(dlg_, WM_SYSCOMMAND, SC_MINIMIZE | 3, 0);
  EXPECT_TRUE(IsIconic(dlg_));
  DefWindowProcA(dlg_, WM_SYSCOMMAND, SC_RESTORE | 9, 0);
  EXPECT_FALSE(IsIconic(dlg_));
  notes.clear();
  // Sent to the dialog's default procedure, not the plain window's, because it is the dialog's
  // handling that turns a close into IDCANCEL.
  DefDlgProcA(dlg_, WM_SYSCOMMAND, SC_CLOSE | 1, 0);
  pump();
  // Fatal, as back() on an empty vector is undefined.
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().id, IDCANCEL);
}

}  // namespace
