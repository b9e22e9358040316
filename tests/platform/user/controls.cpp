// The controls' dialog and the parent that records what it is told.
#include "controls.h"

namespace controlstest {

namespace {

// Describes a dialog with one of each control under test and records the commands it receives.
// kDialog carries this item table, and recordProc is the dialog procedure that turns each
// WM_COMMAND into a Note in the shared notes. What it sees is read during the notification, so
// tests can tell what had already changed by then.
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

// One digit for each of the three radios and then the check box: "0110" would mean Beta and Gamma
// are checked.
std::string checks(HWND dlg) {
  std::string s;
  for (int id : {kRadioA, kRadioB, kRadioC, kCheck}) s += std::to_string(IsDlgButtonChecked(dlg, id));
  return s;
}

}  // namespace

const DLGTEMPLATE kDialog = {1, "test", "Test", 0, 0, 120, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             0, "MS Sans Serif", 8, kItems, static_cast<int>(std::size(kItems))};

std::vector<Note> notes;
// Borrowed from the running fixture, which must set it before the edit sends a command, since
// recordProc uses it unchecked.
rd::test::StepScreen* screenSeen = nullptr;
UINT colorAsked = 0;

INT_PTR recordProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return TRUE;
  // The WM_CTLCOLOR* numbers are consecutive, so a range test covers them; the message then goes
  // on to default handling.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) colorAsked = msg;
  if (msg != WM_COMMAND) return FALSE;
  int id = LOWORD(wParam), code = HIWORD(wParam);
  std::string seen;
  if (id == kEdit) {
    char text[64];
    GetWindowTextA(reinterpret_cast<HWND>(lParam), text, sizeof text);
    // "a/shown0" means the edit already holds "a" but no text change of it has reached the screen.
    seen = std::string(text) + "/shown" + std::to_string(screenSeen->count(reinterpret_cast<HWND>(lParam), rd::Change::Text));
  } else if (id >= kRadioA && id <= kCheck) {
    seen = checks(dlg);
  } else if (id == kList) {
    seen = std::to_string(SendDlgItemMessageA(dlg, kList, LB_GETCURSEL, 0, 0));
  }
  notes.push_back({id, code, seen});
  return TRUE;
}

}  // namespace controlstest
