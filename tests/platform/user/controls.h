// A dialog of edit, list, combo box and buttons whose parent records what it is told, with
// what could be seen at that moment: the fixture of button_test.cpp, edit_test.cpp,
// listbox_test.cpp, combobox_test.cpp and dialog_test.cpp.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "support/windowtest.h"

namespace controlstest {

using rd::test::WindowTest;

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

extern const DLGTEMPLATE kDialog;

// What the dialog was told, with what could be seen at that moment.
struct Note {
  int id;
  int code;
  std::string seen;
};
extern std::vector<Note> notes;
extern rd::test::StepScreen* screenSeen;
extern UINT colorAsked;  // the last WM_CTLCOLOR* the dialog had

INT_PTR recordProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    notes.clear();
    screenSeen = &screen_;
    dlg_ = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, recordProc, 0);
    ASSERT_NE(dlg_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND item(int id) { return GetDlgItem(dlg_, id); }
  std::vector<Note> notesOf(int id) {
    std::vector<Note> out;
    for (const auto& n : notes)
      if (n.id == id) out.push_back(n);
    return out;
  }
  void addLines(int id, UINT msg, std::initializer_list<const char*> lines) {
    for (const char* l : lines) SendMessageA(item(id), msg, 0, reinterpret_cast<LPARAM>(l));
  }

  HWND dlg_ = nullptr;
};

}  // namespace controlstest
