// CreateMappedBitmap: the four greys become the button colours of the moment of the
// call; other colours and LoadBitmapA pictures stay as they are.
#include <gtest/gtest.h>

#include "builders.h"
#include "platform/gdi/gdi.h"

using namespace gdi_test;

namespace {

// kNearGrey differs from kLight by one step of blue, so it shows whether the mapping needs an
// exact match.
constexpr COLORREF kBlack = RGB(0, 0, 0), kDark = RGB(128, 128, 128), kLight = RGB(192, 192, 192),
                   kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kNearGrey = RGB(192, 192, 193);

// One pixel of each grey, then red and a colour one step off light grey.
Picture strip(int bpp) {
  Picture p;
  p.width = 6;
  p.height = 1;
  p.bpp = bpp;
  std::vector<COLORREF> colours = {kBlack, kDark, kLight, kWhite, kRed, kNearGrey};
  if (bpp <= 8) {
    p.palette = colours;
    // Six entries are fewer than the 16 or 256 of a full table, so the header has to give the
    // count for the pixels to be found after it.
    p.clrUsed = static_cast<std::uint32_t>(colours.size());
    p.value = [](int x, int) { return static_cast<std::uint32_t>(x); };
  } else {
    p.value = [colours](int x, int) { return colours[static_cast<std::size_t>(x)]; };
  }
  return p;
}

// Registers the strip at 4, 8 and 24 bits as bitmaps 1, 2 and 3, and a real button picture as 166.
// The byte vectors are members because the resource table points into them, so they must live as
// long as the test body. They must also be filled before registerResources takes their addresses
// and sizes.
class Mapping : public ::testing::Test {
 protected:
  void SetUp() override {
    four = bmpFile(strip(4));
    eight = bmpFile(strip(8));
    deep = bmpFile(strip(24));
    play = readFile(std::string(RD_RES_DIR) + "/bitmaps/166_play.bmp");
    module = registerResources({{RT_BITMAP, 1, &four}, {RT_BITMAP, 2, &eight}, {RT_BITMAP, 3, &deep},
                                {RT_BITMAP, 166, &play}});
    // A scheme unlike the standard one, so that a mapping is visible.
    rd::gdi::setSysColor(COLOR_BTNTEXT, RGB(1, 2, 3));
    rd::gdi::setSysColor(COLOR_BTNSHADOW, RGB(10, 20, 30));
    rd::gdi::setSysColor(COLOR_BTNFACE, RGB(40, 50, 60));
    rd::gdi::setSysColor(COLOR_BTNHIGHLIGHT, RGB(70, 80, 90));
  }
  // The system colours outlive the fixture; without the reset the changed scheme would reach later
  // tests.
  void TearDown() override { rd::gdi::resetSysColors(); }

  // Reads row 0 only, which is the whole strip. A null or unknown bitmap gives an empty list, so
  // the comparison fails without a null pointer being followed.
  static std::vector<COLORREF> pixels(HBITMAP b) {
    std::vector<COLORREF> out;
    const rd::gdi::Dib* d = rd::gdi::bitmap(b);
    for (int x = 0; d && x < d->width; ++x) out.push_back(d->pixel(x, 0));
    return out;
  }

  Bytes four, eight, deep, play;
  HINSTANCE module = nullptr;
};

TEST_F(Mapping, GreysTakeTheButtonColoursAtEveryDepth) {
  // In strip order: black takes the button text colour, dark grey the shadow, light grey the face
  // and white the highlight. Red and the near grey stay.
  const std::vector<COLORREF> expected = {RGB(1, 2, 3), RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), kRed,
                                          kNearGrey};
  for (int id : {1, 2, 3}) {
    SCOPED_TRACE(id);
    // A null map asks for this standard mapping. The 24-bit strip has no colour table, so there
    // the pixels themselves must change.
    HBITMAP b = CreateMappedBitmap(module, id, 1, nullptr, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pixels(b), expected);
    DeleteObject(b);
  }
}

TEST_F(Mapping, HappensOnceAtTheTimeOfTheCall) {
  HBITMAP before = CreateMappedBitmap(module, 1, 1, nullptr, 0);
  rd::gdi::setSysColor(COLOR_BTNFACE, RGB(200, 0, 200));
  HBITMAP after = CreateMappedBitmap(module, 1, 1, nullptr, 0);
  // Index 2 is the light grey pixel. The bitmap made first must keep the old face colour after the
  // change.
  EXPECT_EQ(pixels(before)[2], RGB(40, 50, 60));
  EXPECT_EQ(pixels(after)[2], RGB(200, 0, 200));
  DeleteObject(before);
  DeleteObject(after);
}

TEST_F(Mapping, ThePlayButtonTakesTheButtonFace) {
  HBITMAP mapped = CreateMappedBitmap(module, 166, 1, nullptr, 0);
  HBITMAP plain = LoadBitmapA(module, MAKEINTRESOURCEA(166));
  const rd::gdi::Dib* m = rd::gdi::bitmap(mapped);
  const rd::gdi::Dib* p = rd::gdi::bitmap(plain);
  ASSERT_TRUE(m && p);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      COLORREF was = p->pixel(x, y), now = m->pixel(x, y);
      if (was == kLight) {
        EXPECT_EQ(now, RGB(40, 50, 60));
      } else if (was == kBlack) {
        // Dark grey and white are left out of the comparison below, since the mapping changes them
        // too.
        EXPECT_EQ(now, RGB(1, 2, 3));
      } else if (was != kDark && was != kWhite) {
        EXPECT_EQ(now, was);  // the green stays green
      }
    }
  }
  // Mapping must not change the reported depth.
  EXPECT_EQ(m->bitsPerPixel, 4);
  DeleteObject(mapped);
  DeleteObject(plain);
}

TEST_F(Mapping, AnExplicitMapIsAppliedOncePerPixel) {
  // Black becomes white and white becomes red: a black pixel must end white, not red.
  COLORMAP map[] = {{kBlack, kWhite}, {kWhite, kRed}};
  HBITMAP b = CreateMappedBitmap(module, 3, 0, map, 2);
  EXPECT_EQ(pixels(b), (std::vector<COLORREF>{kWhite, kDark, kLight, kRed, kRed, kNearGrey}));
  DeleteObject(b);

  // A map with count 0 changes nothing, unlike the null map used above, which brings in the
  // standard mapping.
  HBITMAP none = CreateMappedBitmap(module, 3, 0, map, 0);
  EXPECT_EQ(pixels(none), (std::vector<COLORREF>{kBlack, kDark, kLight, kWhite, kRed, kNearGrey}));
  DeleteObject(none);
}

// The button colours set in SetUp are in force here too, so an unwanted mapping would show.
TEST_F(Mapping, LoadBitmapKeepsTheFileColours) {
  HBITMAP b = LoadBitmapA(module, MAKEINTRESOURCEA(1));
  EXPECT_EQ(pixels(b), (std::vector<COLORREF>{kBlack, kDark, kLight, kWhite, kRed, kNearGrey}));
  DeleteObject(b);
}

TEST_F(Mapping, MissingResourcesFail) {
  EXPECT_EQ(CreateMappedBitmap(module, 99, 1, nullptr, 0), nullptr);
  // The low 16 bits of 0x10001 are 1, an existing bitmap, so an id cut to 16 bits would wrongly
  // find it.
  EXPECT_EQ(CreateMappedBitmap(module, 0x10001, 1, nullptr, 0), nullptr);
  EXPECT_EQ(CreateMappedBitmap(nullptr, 1, 1, nullptr, 0), nullptr);
  EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCEA(99)), nullptr);
  EXPECT_EQ(LoadBitmapA(module, "NAMED"), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  // An icon resource is not a bitmap.
  Bytes ico = icoFile({icoImage(strip(4), [](int, int) { return false; })});
  HINSTANCE other = registerResources({{RT_GROUP_ICON, 5, &ico}});
  // Id 5 exists in this module, but under the icon type, so the lookup has to compare the type as
  // well.
  EXPECT_EQ(LoadBitmapA(other, MAKEINTRESOURCEA(5)), nullptr);
}

}  // namespace
