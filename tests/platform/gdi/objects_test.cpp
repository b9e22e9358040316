// Brushes, stock objects, system colours, DeleteObject and GetObjectA.
#include <gtest/gtest.h>

#include "builders.h"
#include "platform/gdi/gdi.h"

using namespace gdi_test;

namespace {

// Checks brushes, system colours and bitmaps from two sides: what the Win32 calls return, and what
// the rd::gdi inspection functions report for the same handle. The brush counters are shared by
// the process, so the first test compares with values read at its start and not with zero. System
// colours are shared as well, and resetSysColors brings back the standard scheme. Bitmaps come in
// through a registered resource and LoadBitmapA or straight from a Dib, and both kinds are
// released with DeleteObject.
TEST(Brushes, TheCounterSeesOnlyCreatedBrushes) {
  const auto created = rd::gdi::brushesCreated();
  const auto live = rd::gdi::liveBrushes();
  // Stock and system-colour brushes are not created per use.
  for (int i = 0; i < 5; ++i) {
    GetStockObject(BLACK_BRUSH);
    GetSysColorBrush(COLOR_BTNFACE);
  }
  EXPECT_EQ(rd::gdi::brushesCreated(), created);

  // A painter that keeps one brush across repaints creates it once...
  HBRUSH kept = nullptr;
  // Only the first pass finds kept null, so ten repaints add one to the counter. The ten
  // create-and-delete pairs below add ten more, hence created + 11; deleting a brush does not
  // lower that number.
  for (int paint = 0; paint < 10; ++paint)
    if (!kept) kept = CreateSolidBrush(RGB(0, 0, 0));
  EXPECT_EQ(rd::gdi::brushesCreated(), created + 1);
  // ...one that makes a brush per repaint shows in the count, even when it deletes them.
  for (int paint = 0; paint < 10; ++paint) EXPECT_TRUE(DeleteObject(CreateSolidBrush(RGB(1, 2, 3))));
  EXPECT_EQ(rd::gdi::brushesCreated(), created + 11);
  EXPECT_EQ(rd::gdi::liveBrushes(), live + 1);
  EXPECT_TRUE(DeleteObject(kept));
  EXPECT_EQ(rd::gdi::liveBrushes(), live);
}

TEST(Brushes, ColourAndDeletion) {
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  // The lines below dereference this result, so an unknown handle has to stop the test here.
  ASSERT_TRUE(rd::gdi::brush(b));
  EXPECT_EQ(rd::gdi::brush(b)->color, RGB(10, 20, 30));
  EXPECT_FALSE(rd::gdi::brush(b)->stock);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(rd::gdi::brush(b));
  EXPECT_FALSE(DeleteObject(b));  // already gone
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x1234)));
}

TEST(Brushes, StockObjects) {
  struct Case {
    int index;
    COLORREF color;
    bool hollow;
  };
  // NULL_BRUSH reports black as its colour too, so only the hollow flag tells it from BLACK_BRUSH.
  for (Case c : {Case{WHITE_BRUSH, RGB(255, 255, 255), false}, Case{BLACK_BRUSH, RGB(0, 0, 0), false},
                 Case{NULL_BRUSH, RGB(0, 0, 0), true}}) {
    HBRUSH b = static_cast<HBRUSH>(GetStockObject(c.index));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetStockObject(c.index), b);  // one object for the process
    auto info = rd::gdi::brush(b);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->color, c.color);
    EXPECT_EQ(info->hollow, c.hollow);
    // Deleting a stock object is harmless: it stays usable.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(rd::gdi::brush(b));
  }
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(SystemColours, TheStandardScheme) {
  // A colour changed by another test would otherwise still be in force here.
  rd::gdi::resetSysColors();
  struct Case {
    int index;
    COLORREF color;
  };
  const Case cases[] = {
      {COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNTEXT, RGB(0, 0, 0)},            {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
      {COLOR_WINDOW, RGB(255, 255, 255)},       {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_MENU, RGB(192, 192, 192)},         {COLOR_MENUTEXT, RGB(0, 0, 0)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},     {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
  };
  for (Case c : cases) EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
  // An unknown index reads as 0, which is also the black of COLOR_BTNTEXT. GetSysColorBrush and
  // setSysColor do tell the two apart, with null and false.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(1000), 0u);
  EXPECT_EQ(GetSysColorBrush(1000), nullptr);
  EXPECT_FALSE(rd::gdi::setSysColor(1000, 0));
}

TEST(SystemColours, BrushesFollowTheScheme) {
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_EQ(rd::gdi::brush(face)->color, RGB(192, 192, 192));
  ASSERT_TRUE(rd::gdi::setSysColor(COLOR_BTNFACE, RGB(1, 2, 3)));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
  // The handle was fetched before the change and still shows the new colour, so a holder need not
  // ask for the brush again when the scheme changes.
  EXPECT_EQ(rd::gdi::brush(face)->color, RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_TRUE(rd::gdi::brush(face));
  // The 192, 192, 192 expected near the top of this test needs the standard scheme, also when the
  // tests run again in one process.
  rd::gdi::resetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

TEST(Bitmaps, GetObjectDescribesTheBitmap) {
  Picture p;
  p.width = 7;
  p.height = 5;
  p.bpp = 4;
  p.palette = standard16();
  Bytes file = bmpFile(p);
  HINSTANCE module = registerResources({{RT_BITMAP, 3, &file}});
  HBITMAP b = LoadBitmapA(module, MAKEINTRESOURCEA(3));
  ASSERT_NE(b, nullptr);

  EXPECT_EQ(GetObjectA(b, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  BITMAP bm{};
  // A non-null value put in beforehand: the null found in bmBits later proves that the call wrote
  // the field.
  bm.bmBits = &bm;
  EXPECT_EQ(GetObjectA(b, static_cast<int>(sizeof bm) - 1, &bm), 0);  // too small: nothing written
  EXPECT_EQ(bm.bmWidth, 0);
  ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmType, 0);
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(bm.bmWidthBytes, 4);  // 28 bits, in whole words
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmBitsPixel, 4);
  EXPECT_EQ(bm.bmBits, nullptr);

  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_EQ(GetObjectA(brush, sizeof bm, &bm), 0);
  DeleteObject(brush);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetObjectA(b, sizeof bm, &bm), 0);
  EXPECT_EQ(rd::gdi::bitmap(b), nullptr);
}

TEST(Bitmaps, CreatedFromPixels) {
  rd::gdi::Dib dib;
  dib.width = 2;
  dib.height = 1;
  dib.bitsPerPixel = 32;
  // Four bytes a pixel in the order red, green, blue, alpha. Pixel (1, 0) is 4, 5, 6 with alpha 0,
  // and pixel() gives its colour without the alpha.
  dib.rgba = {1, 2, 3, 255, 4, 5, 6, 0};
  HBITMAP b = rd::gdi::createBitmap(dib);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(rd::gdi::bitmap(b)->pixel(1, 0), RGB(4, 5, 6));
  EXPECT_TRUE(DeleteObject(b));
  dib.rgba.pop_back();  // pixels and size disagree
  // 2 x 1 pixels need 8 bytes and 7 are left.
  EXPECT_EQ(rd::gdi::createBitmap(dib), nullptr);
}

}  // namespace
