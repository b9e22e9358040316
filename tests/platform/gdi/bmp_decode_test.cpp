// Decoding .bmp files: the depths, headers and row orders that load, and damaged or
// unsupported data that must fail cleanly (also through LoadBitmapA).
#include <gtest/gtest.h>

#include <string>

#include "builders.h"
#include "platform/gdi/gdi.h"

using namespace gdi_test;

namespace {

// Distinct colours per pixel, as palette indices or as RGB.
std::uint32_t pattern(int bpp, int x, int y) {
  // The index grows by 1 along a row and by 3 from row to row, wrapped to the colours the depth
  // has: at 4 bits, (4,3) gives 13. Swapped rows or columns therefore change the picture.
  if (bpp <= 8) return static_cast<std::uint32_t>(x + 3 * y) % (1u << bpp);
  return RGB(static_cast<BYTE>(x * 40), static_cast<BYTE>(y * 50), static_cast<BYTE>(200 - x * y));
}

// Green is 255 - i, so up to 256 entries all differ, even where red and blue wrap round.
std::vector<COLORREF> rampPalette(int entries) {
  std::vector<COLORREF> p;
  for (int i = 0; i < entries; ++i)
    p.push_back(RGB(static_cast<BYTE>(i * 13), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7)));
  return p;
}

// Starts with a full colour table for the depth, 16 entries at 4 bits; the cases below cut it
// short or change the header. `value` captures the depth by value, because pictures are copied
// into the case list.
Picture picture(int bpp, int width, int height) {
  Picture p;
  p.bpp = bpp;
  p.width = width;
  p.height = height;
  if (bpp <= 8) p.palette = rampPalette(1 << bpp);
  p.value = [bpp](int x, int y) { return pattern(bpp, x, y); };
  return p;
}

// Works out the colour from the picture alone, not from the decoder. Above 8 bits the value is
// already a COLORREF, whose top byte is masked off; an index beyond the table counts as black.
COLORREF expectedColour(const Picture& p, int x, int y) {
  std::uint32_t v = p.value(x, y);
  if (p.bpp > 8) return v & 0xFFFFFF;
  return v < p.palette.size() ? p.palette[v] : RGB(0, 0, 0);
}

struct ValidCase {
  const char* name;
  Picture picture;
};

std::vector<ValidCase> validCases() {
  std::vector<ValidCase> cases;
  // Widths that leave partial bytes and padding at the end of each row.
  cases.push_back({"1-bit", picture(1, 9, 3)});
  cases.push_back({"4-bit", picture(4, 5, 4)});
  cases.push_back({"8-bit", picture(8, 7, 3)});
  cases.push_back({"24-bit", picture(24, 5, 3)});
  cases.push_back({"32-bit", picture(32, 3, 2)});
  Picture top = picture(24, 3, 4);
  top.topDown = true;
  cases.push_back({"top-down", top});
  Picture short4 = picture(4, 5, 2);
  // The table and clrUsed must be cut together, as expectedColour looks at the table and the file
  // states the count. The indices here run up to 7, so the last two pixels of the second row fall
  // outside the 6 colours.
  short4.palette.resize(6);
  short4.clrUsed = 6;
  cases.push_back({"4-bit, 6 colours", short4});
  Picture sparse = picture(8, 6, 2);  // indices past the table show black
  sparse.palette.resize(4);
  sparse.clrUsed = 4;
  cases.push_back({"8-bit, 4 colours", sparse});
  Picture v4 = picture(8, 4, 4);
  // The colour table comes after the header, so a longer header moves it and the pixels.
  v4.headerSize = 108;
  cases.push_back({"V4 header", v4});
  Picture v5 = picture(4, 4, 3);
  v5.headerSize = 124;
  v5.topDown = true;
  cases.push_back({"V5 header", v5});
  Picture gap = picture(4, 3, 3);
  gap.gapBeforeBits = 10;
  cases.push_back({"gap before the pixels", gap});
  Picture table24 = picture(24, 2, 2);  // a table a 24-bit file may carry, skipped
  table24.palette = rampPalette(3);
  table24.clrUsed = 3;
  cases.push_back({"24-bit with a table", table24});
  return cases;
}

TEST(BmpDecode, EveryPixelOfEachForm) {
  for (const ValidCase& c : validCases()) {
    SCOPED_TRACE(c.name);
    const Picture& p = c.picture;
    auto dib = rd::gdi::decodeBmp(bmpFile(p));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, p.width);
    // Positive for a top-down picture too: the row order must not show in the height or in the
    // pixel coordinates.
    EXPECT_EQ(dib->height, p.height);
    EXPECT_EQ(dib->bitsPerPixel, p.bpp);
    // Above 8 bits the palette size is 0 even when the file carries a table.
    EXPECT_EQ(dib->paletteSize(), p.bpp <= 8 ? static_cast<int>(p.palette.size()) : 0);
    // Asserted before the pixels are read, at 4 bytes each whatever the depth of the file.
    ASSERT_EQ(dib->rgba.size(), static_cast<std::size_t>(p.width * p.height * 4));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        EXPECT_EQ(dib->pixel(x, y), expectedColour(p, x, y)) << x << "," << y;
        EXPECT_EQ(dib->alpha(x, y), 255);
      }
    EXPECT_EQ(dib->pixel(p.width, 0), CLR_INVALID);
    EXPECT_EQ(dib->pixel(0, -1), CLR_INVALID);
  }
}

// Offsets in a file from bmpFile: file header, then the info header at 14.
constexpr std::size_t kOffBits = 10, kWidth = 18, kHeight = 22, kPlanes = 26, kBpp = 28, kCompression = 30,
                      kClrUsed = 46, kHeaderSize = 14;

struct CorruptCase {
  const char* name;
  std::function<void(Bytes&)> damage;
};

std::vector<CorruptCase> corruptCases() {
  // Both helpers return a function that keeps the offset and value by copy, to be applied later to
  // a fresh copy of the file.
  auto set32 = [](std::size_t at, std::uint32_t v) { return [=](Bytes& b) { put32(b, at, v); }; };
  auto set16 = [](std::size_t at, std::uint16_t v) { return [=](Bytes& b) { put16(b, at, v); }; };
  // The entries damage a file of 134 bytes whose colour table fills 54 to 117 and whose pixels
  // start at 118. So an offset of 14 + 40 + 8 = 62 lands inside the table, and 200 is past the
  // end. A width of 40 needs 20 bytes a row, 80 in all, where only 16 are present.
  return {
      {"not BM", [](Bytes& b) { b[1] = 'X'; }},
      {"pixels past the end", set32(kOffBits, 200)},
      {"pixels inside the header", set32(kOffBits, 20)},
      {"pixels inside the colour table", set32(kOffBits, 14 + 40 + 8)},
      {"pixel offset near 4 GB", set32(kOffBits, 0xFFFFFFF0)},
      {"core header", set32(kHeaderSize, 12)},
      {"header size 0", set32(kHeaderSize, 0)},
      {"header larger than the file", set32(kHeaderSize, 0xFFFFFFF0)},
      {"width 0", set32(kWidth, 0)},
      {"negative width", set32(kWidth, static_cast<std::uint32_t>(-5))},
      {"height 0", set32(kHeight, 0)},
      {"height INT_MIN", set32(kHeight, 0x80000000u)},
      {"huge width", set32(kWidth, 0x7FFFFFFF)},
      {"huge height", set32(kHeight, 0x7FFFFFFF)},
      {"huge both", [](Bytes& b) { put32(b, kWidth, 100000), put32(b, kHeight, 100000); }},
      {"too many pixels in range", [](Bytes& b) { put32(b, kWidth, 5000), put32(b, kHeight, 5000); }},
      {"wider than the data", set32(kWidth, 40)},
      {"planes 0", set16(kPlanes, 0)},
      {"16 bits", set16(kBpp, 16)},
      {"2 bits", set16(kBpp, 2)},
      {"0 bits", set16(kBpp, 0)},
      {"8 bits over a 4-bit table", set16(kBpp, 8)},
      {"RLE8", set32(kCompression, 1)},
      {"RLE4", set32(kCompression, 2)},
      {"bit fields", set32(kCompression, 3)},
      {"17 colours at 4 bits", set32(kClrUsed, 17)},
      {"4 billion colours", set32(kClrUsed, 0xFFFFFFFF)},
  };
}

// A 4-bit 5 x 4 file with a full table: 14 + 40 + 64 + 16 bytes.
Bytes validFile() { return bmpFile(picture(4, 5, 4)); }

TEST(BmpDecode, DamagedFilesFailCleanly) {
  Bytes good = validFile();
  // The undamaged file must load, or the failures below would prove nothing about the damage.
  ASSERT_TRUE(rd::gdi::decodeBmp(good));
  for (const CorruptCase& c : corruptCases()) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    c.damage(bad);
    EXPECT_FALSE(rd::gdi::decodeBmp(bad));
    // The resource is given by pointer, so `bad` has to stay alive until both loads are done.
    HINSTANCE module = registerResources({{RT_BITMAP, 7, &bad}});
    EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCEA(7)), nullptr);
    EXPECT_EQ(CreateMappedBitmap(module, 7, 0, nullptr, 0), nullptr);
  }
}

TEST(BmpDecode, TwentyFourBitTableOverTheLimitFails) {
  Picture p = picture(24, 2, 2);
  p.palette = rampPalette(3);
  // The same picture loads in validCases with a count of 3, so the stated count is the only
  // difference.
  p.clrUsed = 300;
  EXPECT_FALSE(rd::gdi::decodeBmp(bmpFile(p)));
}

// Cuts each file at every length from 0 to one byte short. This holds only for files that end with
// their pixel data: one with spare bytes behind the pixels could still load when slightly cut, so
// check that before adding a name.
TEST(BmpDecode, EveryShorterPrefixFails) {
  std::vector<std::pair<std::string, Bytes>> files = {{"fixture", validFile()}};
  for (const char* name : {"166_play.bmp", "138_menu_discinfo.bmp", "164_menu_options.bmp", "161_splash.bmp"})
    files.emplace_back(name, readFile(std::string(RD_RES_DIR) + "/bitmaps/" + name));
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(rd::gdi::decodeBmp(file));
    for (std::size_t n = 0; n < file.size(); ++n) {
      // Small files are copied to exactly n bytes, so that a read past the end is caught
      // by the sanitizers; the title picture is too large to copy that often.
      if (file.size() < 20000) {
        // The bytes copied grow with the square of the size: a file just under 20000 bytes already
        // costs about 200 MB in total.
        Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(rd::gdi::decodeBmp(prefix)) << n;
      } else {
        ASSERT_FALSE(rd::gdi::decodeBmp(std::span(file).first(n))) << n;
      }
    }
  }
}

}  // namespace
