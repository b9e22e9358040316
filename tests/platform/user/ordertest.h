// A dialog for the tables of message orders: every kind of control the program uses, a
// dialog procedure that takes each command and keeps the dialog open, and a row runner
// that records only what the row's steps cause.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scenario/scripted.h"
#include "support/windowtest.h"
#include "platform/user/input.h"
#include "recording.h"

namespace rd::test {

enum : int { kOrderEdit = 10, kOrderList = 11, kOrderCombo = 12, kOrderCheck = 13, kOrderPush = 14 };

inline const DLGITEMTEMPLATE kOrderItems[] = {
    {kOrderEdit, WC_EDIT, "", 0, 0, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kOrderList, WC_LISTBOX, "", 0, 14, 60, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 0},
    {kOrderCombo, WC_COMBOBOX, "", 0, 56, 60, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0},
    {kOrderCheck, WC_BUTTON, "&Check", 70, 0, 40, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0},
    {kOrderPush, WC_BUTTON, "&Push", 70, 14, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {IDOK, WC_BUTTON, "OK", 70, 56, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {IDCANCEL, WC_BUTTON, "Cancel", 70, 72, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
};
inline const DLGTEMPLATE kOrderDialog = {1, "dlg", "Order", 0, 0, 120, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                         0, "MS Sans Serif", 8, kOrderItems, static_cast<int>(std::size(kOrderItems))};

inline INT_PTR takeCommands(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG || msg == WM_COMMAND; }

// The steps of a row, each one report of the screen: a press or a release at a place of
// a control (by id), or a keystroke for the window that has the focus.
using Step = std::function<void(HWND dialog)>;
using Place = std::function<POINT(HWND control)>;
inline Place middle() { return middleOf; }
inline Place line(int n) {
  return [n](HWND list) { return lineOf(list, n); };
}
inline Place box() { return boxOf; }
inline Place entry(int n) {
  return [n](HWND combo) { return entryOf(combo, n); };
}
inline Place outside() {
  return [](HWND) { return POINT{-3, -3}; };
}
inline Step down(int id, Place at, bool doubleClick = false) {
  return [=](HWND dialog) {
    HWND control = GetDlgItem(dialog, id);
    rd::input::mouseDown(control, at(control), doubleClick);
  };
}
inline Step up(int id, Place at) {
  return [=](HWND dialog) {
    HWND control = GetDlgItem(dialog, id);
    rd::input::mouseUp(control, at(control));
  };
}
inline Step key(UINT vk, bool shift = false) {
  return [=](HWND dialog) { scripted::key(dialog, vk, shift); };
}
inline Step typed(char c) {
  return [=](HWND dialog) { rd::input::press(dialog, rd::input::Keystroke{0, c, false, false}); };
}
inline Step disable(int id) {
  return [=](HWND dialog) { EnableWindow(GetDlgItem(dialog, id), FALSE); };
}

// One row of a table: where the focus stands first, what the user does (reports that
// are each handled before the next, as a screen makes them), and the lines the recorder
// gives for it.
struct OrderRow {
  const char* what;
  int focus;  // a control id
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

class OrderTest : public WindowTest {
 protected:
  HWND item(int id) const { return GetDlgItem(dlg_, id); }

  // The lines of what the row's steps caused in a new dialog, after the row's focus was
  // set unrecorded.
  std::vector<std::string> run(const OrderRow& row) {
    dlg_ = CreateDialogIndirectParamA(nullptr, &kOrderDialog, nullptr, takeCommands, 0);
    for (const char* g : {"Jazz", "Rock", "Soul"})
      SendMessageA(item(kOrderCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g));
    for (const char* l : {"Track 1", "Track 2", "Track 3"})
      SendMessageA(item(kOrderList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l));
    SendMessageA(item(kOrderCombo), CB_SETCURSEL, 0, 0);
    std::map<HWND, std::string> names = {{dlg_, "dlg"}};
    for (const auto& [id, name] : kNames) names[item(id)] = name;
    SetFocus(item(row.focus));
    pump();
    Recording recording(names);
    for (const auto& step : row.steps) {
      step(dlg_);
      pump();
    }
    std::vector<std::string> lines = recording.lines();
    DestroyWindow(dlg_);
    return lines;
  }
  void check(const std::vector<OrderRow>& table) {
    for (const OrderRow& row : table) {
      SCOPED_TRACE(row.what);
      EXPECT_EQ(run(row), row.expected);
    }
  }

  HWND dlg_ = nullptr;

 private:
  static constexpr std::pair<int, const char*> kNames[] = {
      {kOrderEdit, "edit"}, {kOrderList, "list"}, {kOrderCombo, "combo"}, {kOrderCheck, "check"},
      {kOrderPush, "push"}, {IDOK, "ok"},         {IDCANCEL, "cancel"}};
};

}  // namespace rd::test
