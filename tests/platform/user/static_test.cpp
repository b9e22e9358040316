// Static controls as Win32 makes them behave: a label's mnemonic moves the focus to the
// control after it and clicks nothing; a picture named in the template belongs to the
// control and goes with it, one given by STM_SETIMAGE stays the caller's.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/input.h"
#include "scenario/scripted.h"
#include "support/windowtest.h"

namespace {

using rd::test::WindowTest;

enum : int { kNameLabel = 30, kName = 31, kKindLabel = 32, kKind = 33, kPicture = 34, kTemplatePicture = 7, kOtherPicture = 8 };

const DLGITEMTEMPLATE kItems[] = {
    {kNameLabel, WC_STATIC, "&Name:", 0, 0, 30, 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0},
    {kName, WC_EDIT, "", 32, 0, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kKindLabel, WC_STATIC, "&Kind:", 0, 14, 30, 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0},
    {kKind, WC_BUTTON, "Loud", 32, 14, 60, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0},
    {kPicture, WC_STATIC, "", 0, 30, 20, 20, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, kTemplatePicture},
};
const DLGTEMPLATE kDialog = {1, "statics", "Statics", 0, 0, 100, 60, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                             "MS Sans Serif", 8, kItems, static_cast<int>(std::size(kItems))};

std::vector<int> commands;

INT_PTR recordProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
  return msg == WM_INITDIALOG || msg == WM_COMMAND ? TRUE : FALSE;
}

// A BMP file of `width` x 1 pixels in 24 bits, so that the two pictures differ in width.
std::vector<std::uint8_t> bmpFile(int width) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> b(14 + 40 + row, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, 14 + 40);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, 1);
  b[26] = 1;   // planes
  b[28] = 24;  // bits per pixel
  return b;
}

const std::vector<std::uint8_t> kTemplateBmp = bmpFile(2), kOtherBmp = bmpFile(3);
const RDRESOURCE kResources[] = {
    {RT_BITMAP, kTemplatePicture, kTemplateBmp.data(), static_cast<DWORD>(kTemplateBmp.size())},
    {RT_BITMAP, kOtherPicture, kOtherBmp.data(), static_cast<DWORD>(kOtherBmp.size())},
};

// The width of a live bitmap, 0 for a handle that is gone.
LONG widthOf(HBITMAP bitmap) {
  BITMAP bm{};
  return GetObjectA(bitmap, sizeof bm, &bm) == static_cast<int>(sizeof bm) ? bm.bmWidth : 0;
}

class StaticTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    commands.clear();
    module_ = RdRegisterModule("Z:\\opt\\test\\test.exe", kResources, static_cast<int>(std::size(kResources)));
    dlg_ = CreateDialogIndirectParamA(module_, &kDialog, nullptr, recordProc, 0);
    ASSERT_NE(dlg_, nullptr);
  }
  void TearDown() override {
    if (dlg_) DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND item(int id) { return GetDlgItem(dlg_, id); }

  HINSTANCE module_ = nullptr;
  HWND dlg_ = nullptr;
};

TEST_F(StaticTest, ALabelsMnemonicFocusesTheControlAfterItAndClicksNothing) {
  struct Case {
    char letter;
    int focused;
  };
  for (const Case& c : {Case{'n', kName}, Case{'K', kKind}, Case{'N', kName}}) {
    ASSERT_TRUE(scripted::altKey(dlg_, c.letter));
    pump();
    EXPECT_EQ(GetFocus(), item(c.focused)) << c.letter;
  }
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kKind), 0u) << "the check box was clicked";
  for (int id : commands) EXPECT_NE(id, kKind);
  // A disabled label's letter leads nowhere.
  EnableWindow(item(kKindLabel), FALSE);
  scripted::altKey(dlg_, 'k');
  pump();
  EXPECT_EQ(GetFocus(), item(kName));
}

TEST_F(StaticTest, TheTemplatesPictureGoesWithTheControlAndASetOneStaysTheCallers) {
  HBITMAP fromTemplate = reinterpret_cast<HBITMAP>(SendMessageA(item(kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_EQ(widthOf(fromTemplate), 2);
  HBITMAP mine = LoadBitmapA(module_, MAKEINTRESOURCEA(kOtherPicture));
  ASSERT_EQ(widthOf(mine), 3);
  int images = screen_.count(item(kPicture), rd::Change::Image);
  EXPECT_EQ(SendMessageA(item(kPicture), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(mine)),
            reinterpret_cast<LRESULT>(fromTemplate));
  EXPECT_EQ(screen_.count(item(kPicture), rd::Change::Image), images + 1);
  EXPECT_EQ(SendMessageA(item(kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(mine));

  DestroyWindow(dlg_);
  dlg_ = nullptr;
  EXPECT_EQ(widthOf(fromTemplate), 0) << "the template's picture outlived its control";
  EXPECT_EQ(widthOf(mine), 3) << "the control freed the caller's picture";
  EXPECT_TRUE(DeleteObject(mine));
}

}  // namespace
