// Icons: decoding .ico files (BMP- and PNG-coded images, masks), damaged files,
// the choice of image by size, and LoadIconA / DestroyIcon.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "builders.h"
#include "platform/gdi/gdi.h"
#include "png_samples.h"

using namespace gdi_test;

namespace {

// Makes a square test picture whose pixels can be computed again from size and depth. At 4 and 8
// bits the indices run from 9 to 11. The palette is filled up to the full 1 << bpp entries because
// clrUsed stays 0, which in a BMP header means a full table. At higher depths x * 8 and y * 8 fit
// a byte up to size 32, where the largest is 31 * 8 = 248.
Picture square(int size, int bpp) {
  Picture p;
  p.width = p.height = size;
  p.bpp = bpp;
  if (bpp <= 8) {
    p.palette = standard16();
    p.palette.resize(1u << bpp, RGB(1, 1, 1));
  }
  p.value = [bpp](int x, int y) -> std::uint32_t {
    if (bpp <= 8) return static_cast<std::uint32_t>(9 + (x + y) % 3);  // red, green, yellow
    return RGB(static_cast<BYTE>(x * 8), static_cast<BYTE>(y * 8), 77) | (bpp == 32 ? 0xFF000000u : 0);
  };
  return p;
}

// Transparent outside a centred disc.
bool outsideDisc(int size, int x, int y) {
  // For size 16 the centre is 7.5 and the limit 56.25: (0, 7) gives 56.25 + 0.25 and is outside,
  // (1, 7) gives 42.5 and is inside.
  double c = (size - 1) / 2.0, dx = x - c, dy = y - c;
  return dx * dx + dy * dy > c * c;
}

IcoEntry discImage(int size, int bpp) {
  return icoImage(square(size, bpp), [size](int x, int y) { return outsideDisc(size, x, y); });
}

// The directory entry claims a square of 32 bits whatever the PNG holds, so a correct result must
// come from the PNG itself.
IcoEntry pngEntry(const Bytes& png, int size) { return {png, size, size, 32}; }

TEST(IconDecode, ImagesKeepColoursAndTakeTheirMask) {
  auto icon = rd::gdi::decodeIco(icoFile({discImage(16, 4), discImage(32, 8), discImage(24, 24)}));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->images.size(), 3u);
  for (const auto& image : icon->images) {
    const rd::gdi::Dib& d = image.dib;
    SCOPED_TRACE(d.width);
    // The expected picture is rebuilt from the decoded size and depth, so one loop serves all
    // three images.
    Picture p = square(d.width, d.bitsPerPixel);
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        EXPECT_EQ(d.alpha(x, y), outsideDisc(d.width, x, y) ? 0 : 255) << x << "," << y;
        COLORREF want = p.bpp <= 8 ? p.palette[p.value(x, y)] : (p.value(x, y) & 0xFFFFFF);
        EXPECT_EQ(d.pixel(x, y), want);
      }
    EXPECT_FALSE(image.fromPng);
  }
}

// The mask marks the whole first picture transparent, yet the alphas 0, 60, 120 and 180 must come
// through. A single zero alpha, at x = 0, is kept as it is; the mask decides only when no pixel
// has any alpha, as in the second picture.
TEST(IconDecode, ThirtyTwoBitAlphaWinsUnlessItIsAllZero) {
  Picture p = square(4, 32);
  p.value = [](int x, int) { return RGB(9, 9, 9) | (static_cast<std::uint32_t>(x * 60) << 24); };
  auto withAlpha = rd::gdi::decodeIco(icoFile({icoImage(p, [](int, int) { return true; })}));
  ASSERT_TRUE(withAlpha);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(withAlpha->images[0].dib.alpha(x, 0), x * 60);

  p.value = [](int, int) { return RGB(9, 9, 9); };
  auto maskOnly = rd::gdi::decodeIco(icoFile({icoImage(p, [](int x, int) { return x < 2; })}));
  ASSERT_TRUE(maskOnly);
  EXPECT_EQ(maskOnly->images[0].dib.alpha(1, 3), 0);
  EXPECT_EQ(maskOnly->images[0].dib.alpha(2, 3), 255);
}

TEST(IconDecode, PngImagesOfEachKind) {
  struct Case {
    const char* name;
    const Bytes& png;
    int width, height;
  };
  const Case cases[] = {{"dynamic blocks", kRgbaLarge, 24, 24},
                        {"dynamic, small", kRgbaSmall, 8, 8},
                        {"stored blocks", kRgbaStored, 5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 5 x 3 sample is entered in the directory as 5 x 5, but 5 x 3 is expected back.
    auto icon = rd::gdi::decodeIco(icoFile({pngEntry(c.png, c.width)}));
    ASSERT_TRUE(icon);
    const auto& image = icon->images.at(0);
    EXPECT_TRUE(image.fromPng);
    ASSERT_EQ(image.dib.width, c.width);
    ASSERT_EQ(image.dib.height, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        auto want = samplePixel(x, y);
        EXPECT_EQ(image.dib.pixel(x, y), RGB(want[0], want[1], want[2])) << x << "," << y;
        EXPECT_EQ(image.dib.alpha(x, y), want[3]);
      }
  }

  auto palette = rd::gdi::decodeIco(icoFile({pngEntry(kPalette, 4)}));
  ASSERT_TRUE(palette);
  const rd::gdi::Dib& d = palette->images[0].dib;
  // Indexed by (x + y) % 4. Blue has alpha 0 and must still keep its colour.
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
  const int alphas[] = {255, 128, 0, 255};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(d.pixel(x, y), colours[(x + y) % 4]);
      EXPECT_EQ(d.alpha(x, y), alphas[(x + y) % 4]);
    }
}

// A sound image of an unsupported kind is skipped and the rest of the file is used. Compare the
// next test, where damage to one image rejects the whole file.
TEST(IconDecode, ImagesOfOtherKindsAreLeftOut) {
  Picture rle = square(16, 8);
  IcoEntry compressed = icoImage(rle, [](int, int) { return false; });
  // Byte 16 of the header is the compression field, which dibBytes leaves at 0.
  put32(compressed.image, 16, 1);  // BI_RLE8
  auto icon = rd::gdi::decodeIco(icoFile({pngEntry(kSixteenBit, 2), discImage(16, 4), compressed}));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->images.size(), 1u);
  EXPECT_EQ(icon->images[0].dib.bitsPerPixel, 4);
  // With nothing left, there is no icon.
  EXPECT_FALSE(rd::gdi::decodeIco(icoFile({pngEntry(kSixteenBit, 2)})));
}

TEST(IconDecode, DamagedFilesFailCleanly) {
  const Bytes good = icoFile({discImage(16, 4), pngEntry(kRgbaSmall, 8)});
  ASSERT_TRUE(rd::gdi::decodeIco(good));
  // Two directory entries start at 6 and 22, so the first DIB starts at 6 + 32 = 38. It is 40 + 64
  // + 128 + 64 = 296 bytes long, which puts the PNG at 334.
  const std::size_t e0 = 6, e1 = 22, png = 6 + 32 + discImage(16, 4).image.size();
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // Offsets from 38 are header fields: 4 width, 8 height, 14 depth, 32 colours used. An odd height
  // cannot be split into colour and mask rows. At 8 bits the picture needs 256 bytes of pixels,
  // but only 192 follow the colour table. The size 0xFFFFFFF0 added to offset 334 wraps to 318 in
  // 32 bits, which would look in range.
  const Case cases[] = {
      {"reserved word", [](Bytes& b) { put16(b, 0, 1); }},
      {"a cursor", [](Bytes& b) { put16(b, 2, 2); }},
      {"no images", [](Bytes& b) { put16(b, 4, 0); }},
      {"more entries than the file holds", [](Bytes& b) { put16(b, 4, 400); }},
      {"image past the end", [&](Bytes& b) { put32(b, e1 + 12, static_cast<std::uint32_t>(b.size())); }},
      {"image inside the directory", [&](Bytes& b) { put32(b, e0 + 12, 10); }},
      {"image size 0", [&](Bytes& b) { put32(b, e0 + 8, 0); }},
      {"image size past the end", [&](Bytes& b) { put32(b, e1 + 8, 0xFFFFFFF0); }},
      {"odd image height", [&](Bytes& b) { put32(b, 38 + 8, 31); }},
      {"top-down image", [&](Bytes& b) { put32(b, 38 + 8, static_cast<std::uint32_t>(-32)); }},
      {"huge image", [&](Bytes& b) { put32(b, 38 + 4, 0x7FFFFFFF); }},
      {"8-bit pixels past the image", [&](Bytes& b) { put32(b, 38 + 32, 16), put16(b, 38 + 14, 8); }},
      {"bad PNG checksum", [&](Bytes& b) { b[png + 8 + 8 + 13] ^= 1; }},  // IHDR's, all else right
      {"PNG cut after its signature", [&](Bytes& b) { put32(b, e1 + 8, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps the damage from adding up.
    Bytes bad = good;
    c.damage(bad);
    EXPECT_FALSE(rd::gdi::decodeIco(bad));
    HINSTANCE module = registerResources({{RT_GROUP_ICON, 9, &bad}});
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(9)), nullptr);
  }
}

TEST(IconDecode, DamagedPngStreamsFail) {
  // Each change keeps the chunk checksums right, so the damage is in the pixels.
  auto reseal = [](Bytes& png) {
    // Walks the chunks after the 8-byte signature. A chunk is length, type, data and checksum, so
    // 12 bytes plus the data, with numbers stored high byte first. The checksum covers type and
    // data but not the length, hence the start at + 4 and the count length + 4.
    for (std::size_t at = 8; at + 12 <= png.size();) {
      std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
      auto crc = static_cast<std::uint32_t>(crc32_z(0, png.data() + at + 4, length + 4));
      std::size_t end = at + 8 + length;
      for (int i = 0; i < 4; ++i) png[end + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
      at = end + 4;
    }
  };
  // Resealing undamaged data must still decode; otherwise the failures below could come from
  // reseal itself.
  Bytes resealed = kRgbaLarge;
  reseal(resealed);
  ASSERT_TRUE(rd::gdi::decodeIco(icoFile({pngEntry(resealed, 24)})));
  // Signature 8, the IHDR chunk 8 + 13 + 4 = 25, then IDAT's length and type 8: the stream starts
  // at 41. This needs IDAT to follow IHDR directly.
  const std::size_t stream = 8 + 25 + 8;  // the zlib stream inside IDAT
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // The third byte of the stream opens the first deflate block, and bits 1 and 2 are its type;
  // setting both gives the reserved type 3. Counting from the end, 12 bytes are IEND and 4 are
  // IDAT's checksum, so the next one back ends the zlib checksum. Byte 23 is the low byte of the
  // height, 24 in the sample.
  const Case cases[] = {
      {"zlib header", [&](Bytes& b) { b[stream] = 0x79; }},
      {"block type 3", [&](Bytes& b) { b[stream + 2] |= 0x06; }},
      {"a byte of the data", [&](Bytes& b) { b[stream + 20] ^= 0x55; }},
      {"the checksum", [&](Bytes& b) { b[b.size() - 12 - 5] ^= 0x01; }},
      {"a row short of the header's height", [&](Bytes& b) { b[8 + 8 + 7] = 25; }},
      {"a row past the header's height", [&](Bytes& b) { b[8 + 8 + 7] = 23; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes png = kRgbaLarge;
    c.damage(png);
    reseal(png);
    EXPECT_FALSE(rd::gdi::decodeIco(icoFile({pngEntry(png, 24)})));
  }
}

TEST(IconDecode, EveryShorterPrefixFails) {
  std::vector<std::pair<std::string, Bytes>> files = {
      {"fixture", icoFile({discImage(16, 4), discImage(32, 32), pngEntry(kRgbaSmall, 8)})}};
  for (const char* name : {"128_mainframe.ico", "141_discinfo.ico", "163_settings.ico"})
    files.emplace_back(name, readFile(std::string(RD_RES_DIR) + "/icons/" + name));
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    // Also catches a file that could not be read: it would be empty, and the loop below would pass
    // without testing anything.
    ASSERT_TRUE(rd::gdi::decodeIco(file));
    // Starts at the empty file. A cut image must count as damage and not as an unsupported kind,
    // or a prefix holding the first image whole would still give an icon.
    for (std::size_t n = 0; n < file.size(); ++n) {
      Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_FALSE(rd::gdi::decodeIco(prefix)) << n;
    }
  }
}

TEST(IconLookup, NearestSizeThenLargerThenDeeper) {
  auto icon = rd::gdi::decodeIco(readFile(std::string(RD_RES_DIR) + "/icons/141_discinfo.ico"));
  ASSERT_TRUE(icon);
  struct Case {
    int want, size, depth;
  };
  // Distances decide first: 39 is 7 from 32 and 9 from 48. At 40 both are 8 away and the larger
  // wins. Sizes beyond either end take the nearest image.
  const Case cases[] = {
      {32, 32, 8}, {16, 16, 8}, {48, 48, 8}, {20, 16, 8},  // 20 is nearer 16 than 32
      {24, 32, 8},                                       // as near 16 as 32: the larger
      {39, 32, 8}, {40, 48, 8}, {256, 48, 8}, {1, 16, 8},
  };
  for (const Case& c : cases) {
    const rd::gdi::IconImage* image = icon->closest(c.want, c.want);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->dib.width, c.size) << c.want;
    EXPECT_EQ(image->dib.bitsPerPixel, c.depth) << c.want;
  }
  EXPECT_EQ(rd::gdi::Icon{}.closest(32, 32), nullptr);
}

TEST(LoadIcon, ResourceIconsAreSharedAndSurviveDestroyIcon) {
  Bytes file = readFile(std::string(RD_RES_DIR) + "/icons/128_mainframe.ico");
  Bytes broken = file;
  broken.resize(100);
  HINSTANCE module = registerResources({{RT_GROUP_ICON, 128, &file}, {RT_GROUP_ICON, 129, &broken}});
  HICON first = LoadIconA(module, MAKEINTRESOURCEA(128));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(128)), first);
  // DestroyIcon reports success on a shared icon but leaves it usable, as the lookups below show.
  EXPECT_TRUE(DestroyIcon(first));
  ASSERT_NE(rd::gdi::icon(first), nullptr);
  EXPECT_EQ(rd::gdi::icon(first)->closest(32, 32)->dib.width, 32);

  // Three ways to get no icon: a file cut to 100 bytes, an id that is not registered, and no
  // module.
  EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(129)), nullptr);
  EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(130)), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(128)), nullptr);
}

// An icon made by createIcon belongs to its creator: the first DestroyIcon ends it and a second
// one fails. An Icon without images gets no handle at all.
TEST(LoadIcon, PrivateIconsAreDestroyed) {
  auto decoded = rd::gdi::decodeIco(icoFile({discImage(16, 4)}));
  ASSERT_TRUE(decoded);
  HICON own = rd::gdi::createIcon(*decoded);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(DestroyIcon(own));
  EXPECT_EQ(rd::gdi::icon(own), nullptr);
  EXPECT_FALSE(DestroyIcon(own));
  EXPECT_FALSE(DestroyIcon(nullptr));
  EXPECT_EQ(rd::gdi::createIcon(rd::gdi::Icon{}), nullptr);
}

}  // namespace
