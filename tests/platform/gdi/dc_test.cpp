// Device contexts: colours and modes, object selection, and the record of drawing.
#include <gtest/gtest.h>

#include "builders.h"
#include "platform/gdi/gdi.h"

using namespace gdi_test;

namespace {

// The value needs more than 32 bits, so the window comparison in the recording test would fail if
// the handle were cut to 32 bits on the way.
HWND fakeWindow() { return reinterpret_cast<HWND>(std::uintptr_t{0x100000042}); }

// A new memory DC starts with black text on white. The calls form a chain in which the value set
// by one call is the one the next must return.
TEST(DeviceContext, EachSetReturnsThePreviousValue) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(SetTextColor(dc, RGB(255, 255, 0)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, RGB(0, 255, 255)), RGB(255, 255, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 255, 255));
  EXPECT_EQ(SetBkColor(dc, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), 0u);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetBkMode(dc, 7), 0);  // not a mode
  // The rejected mode must leave the stored one alone, which the return value 0 by itself does not
  // show.
  EXPECT_EQ(rd::gdi::deviceContext(dc)->bkMode, OPAQUE);
  EXPECT_TRUE(DeleteDC(dc));
}

// Uses a handle that was valid and has been deleted, plus a null one. The failure value depends on
// the function: CLR_INVALID for colours, 0 for the mode and FillRect, null where a handle is
// returned.
TEST(DeviceContext, InvalidHandlesFailCleanly) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(dc));
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
  EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
  EXPECT_EQ(GetBkColor(nullptr), CLR_INVALID);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
  EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
  EXPECT_EQ(rd::gdi::deviceContext(dc), nullptr);
}

// An operation keeps the colours in force when it was drawn: the text colour changes between the
// two fills, and the first text must still show the old one.
TEST(DeviceContext, RecordsWhatIsDrawnWithItsColours) {
  HDC dc = rd::gdi::createWindowDc(fakeWindow());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(rd::gdi::deviceContext(dc)->window, fakeWindow());
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  RECT r{2, 3, 40, 20};

  SetTextColor(dc, RGB(255, 0, 255));
  SetBkColor(dc, 0);
  // The count, not the terminator, ends the text: 8 characters leave "Track 01".
  EXPECT_TRUE(TextOutA(dc, 5, 6, "Track 01 ignored", 8));
  EXPECT_TRUE(FillRect(dc, &r, black));
  SetTextColor(dc, RGB(0, 255, 0));
  // FillRect also accepts a system colour index plus 1 in place of a brush handle; the record must
  // hold the matching system brush.
  EXPECT_TRUE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
  EXPECT_TRUE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));  // paints nothing
  EXPECT_TRUE(TextOutA(dc, 0, 0, nullptr, 0));

  const auto& ops = rd::gdi::deviceContext(dc)->ops;
  // Five calls succeeded but the NULL_BRUSH fill leaves no record, so the empty text is ops[3].
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0].kind, rd::gdi::DrawKind::Text);
  EXPECT_EQ(ops[0].text, "Track 01");
  EXPECT_EQ(ops[0].pos.x, 5);
  EXPECT_EQ(ops[0].pos.y, 6);
  EXPECT_EQ(ops[0].textColor, RGB(255, 0, 255));
  EXPECT_EQ(ops[0].bkColor, 0u);
  EXPECT_EQ(ops[1].kind, rd::gdi::DrawKind::FillRect);
  EXPECT_EQ(ops[1].brush, black);
  EXPECT_EQ(ops[1].brushColor, RGB(0, 0, 0));
  EXPECT_EQ(ops[1].rect.right, 40);
  EXPECT_EQ(ops[2].brush, GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(ops[2].brushColor, RGB(192, 192, 192));
  EXPECT_EQ(ops[2].textColor, RGB(0, 255, 0));
  EXPECT_EQ(ops[3].text, "");

  // A null text is accepted with length 0 only. These four failing calls must not add records,
  // which the count of 4 after the release confirms.
  EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(dc, 0, 0, "abc", -1));
  EXPECT_EQ(FillRect(dc, nullptr, black), 0);
  EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(std::uintptr_t{0x999})), 0);

  std::vector<rd::gdi::DrawOp> drawn;
  // Releasing hands the record over through the second argument. The reference ops belongs to the
  // DC and must not be used after this line.
  EXPECT_TRUE(rd::gdi::releaseDc(dc, &drawn));
  EXPECT_EQ(drawn.size(), 4u);
  EXPECT_EQ(rd::gdi::deviceContext(dc), nullptr);
  EXPECT_FALSE(rd::gdi::releaseDc(dc));
  DeleteObject(black);
}

TEST(DeviceContext, DrawIconIsRecordedAtItsPosition) {
  Bytes file = readFile(std::string(RD_RES_DIR) + "/icons/128_mainframe.ico");
  // The resource is the whole .ico file, registered under the group type. The vector stays in
  // scope until the test ends because the table points into it.
  HINSTANCE module = registerResources({{RT_GROUP_ICON, 128, &file}});
  HICON icon = LoadIconA(module, MAKEINTRESOURCEA(128));
  ASSERT_NE(icon, nullptr);
  HDC dc = rd::gdi::createWindowDc(fakeWindow());
  // A minimised window of 36 x 36 centres a 32 x 32 icon at 2, 2.
  EXPECT_TRUE(DrawIcon(dc, 2, 2, icon));
  EXPECT_FALSE(DrawIcon(dc, 0, 0, nullptr));
  EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
  const auto& ops = rd::gdi::deviceContext(dc)->ops;
  // The two failed calls left nothing behind.
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, rd::gdi::DrawKind::Icon);
  EXPECT_EQ(ops[0].icon, icon);
  EXPECT_EQ(ops[0].pos.x, 2);
  EXPECT_EQ(ops[0].pos.y, 2);
  // The rectangle is position plus icon size, 2 + 32 = 34.
  EXPECT_EQ(ops[0].rect.right, 34);
  EXPECT_EQ(ops[0].rect.bottom, 34);
  EXPECT_TRUE(rd::gdi::releaseDc(dc));
}

TEST(DeviceContext, WindowAndMemoryDcsAreReleasedTheirOwnWay) {
  // Counts are compared with this starting value, so DCs left alive elsewhere do not disturb the
  // test.
  const auto before = rd::gdi::liveDcs();
  HDC window = rd::gdi::createWindowDc(fakeWindow());
  HDC memory = CreateCompatibleDC(window);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(rd::gdi::deviceContext(memory)->window, nullptr);
  EXPECT_EQ(rd::gdi::liveDcs(), before + 2);
  // The wrong release call must fail and keep the DC alive; otherwise the right call below would
  // fail in turn.
  EXPECT_FALSE(DeleteDC(window));
  EXPECT_FALSE(rd::gdi::releaseDc(memory));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(rd::gdi::releaseDc(window));
  EXPECT_EQ(rd::gdi::liveDcs(), before);
}

// Follows one brush and one bitmap through two memory DCs. An object cannot be deleted while a DC
// holds it, so the order of the swaps and deletions below is what is being tested.
TEST(DeviceContext, SelectObjectSwapsAndGuardsObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(red));  // still selected
  EXPECT_EQ(SelectObject(other, red), GetStockObject(WHITE_BRUSH));  // a brush may be in several DCs

  rd::gdi::Dib dib;
  dib.width = dib.height = 1;
  dib.bitsPerPixel = 24;
  // Pixels are held as four RGBA bytes whatever bitsPerPixel says, so one pixel needs four values.
  dib.rgba = {0, 0, 0, 255};
  HBITMAP bitmap = rd::gdi::createBitmap(dib);
  HGDIOBJ original = SelectObject(dc, bitmap);
  ASSERT_NE(original, nullptr);
  // A new memory DC already holds a bitmap one pixel wide. It has to be kept, since selecting it
  // again is what frees the other bitmap.
  EXPECT_EQ(rd::gdi::bitmap(static_cast<HBITMAP>(original))->width, 1);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);  // a bitmap is in one DC at a time
  EXPECT_FALSE(DeleteObject(bitmap));
  HDC window = rd::gdi::createWindowDc(fakeWindow());
  EXPECT_EQ(SelectObject(window, original), nullptr);  // window DCs hold no bitmap
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(std::uintptr_t{77})), nullptr);

  // Getting bitmap back here also shows that the refused selections above did not change what dc
  // holds.
  EXPECT_EQ(SelectObject(dc, original), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  SelectObject(other, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(red));  // dc still has it
  // Deleting the DC lets go of the brush still selected in it, so red can be deleted next.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(rd::gdi::releaseDc(window));
}

}  // namespace
