// The program's picture files: sizes, depths, colour tables, backgrounds and masks,
// read from src/res and loaded through the resource functions.
#include <gtest/gtest.h>

#include <string>

#include "builders.h"
#include "platform/gdi/gdi.h"

using namespace gdi_test;

namespace {

// Decodes the program's picture files and compares them with fixed expectations: size, depth,
// colour table, colours and transparency. The table-driven tests take each file two ways, through
// the decoder for a look at the pixels and as a registered resource through LoadBitmapA or
// LoadIconA, where the handle must describe the same picture. The colour tests use the decoder
// alone. The folder comes from the macro RD_RES_DIR, and a picture that changes size, depth or
// image list needs its row changed too.
const std::string kRes = RD_RES_DIR;

// What one file must hold. paletteSize counts the entries the decoder reports, not what the depth
// allows: 138_menu_discinfo.bmp is 8 bits deep with 16 entries, and the 24-bit files have 0.
struct BitmapFile {
  const char* name;
  UINT id;
  int width, height, bpp, paletteSize;
};

const BitmapFile kBitmaps[] = {
    {"166_play.bmp", 166, 16, 16, 4, 16},         {"167_stop.bmp", 167, 16, 16, 4, 16},
    {"168_next.bmp", 168, 16, 16, 4, 16},         {"169_prev.bmp", 169, 16, 16, 4, 16},
    {"134_menu_help.bmp", 134, 16, 16, 4, 16},    {"138_menu_discinfo.bmp", 138, 16, 15, 8, 16},
    {"164_menu_options.bmp", 164, 16, 16, 24, 0}, {"140_menu_about.bmp", 140, 16, 16, 4, 16},
    {"161_splash.bmp", 161, 260, 187, 24, 0},     {"170_settings.bmp", 170, 60, 40, 4, 16},
};

TEST(ResourceFiles, BitmapsHaveTheirSizeDepthAndTable) {
  for (const BitmapFile& f : kBitmaps) {
    SCOPED_TRACE(f.name);
    Bytes bytes = readFile(kRes + "/bitmaps/" + f.name);
    // Stops on empty input, so that a wrong path does not look like a decoding failure.
    ASSERT_FALSE(bytes.empty());
    auto dib = rd::gdi::decodeBmp(bytes);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, f.width);
    EXPECT_EQ(dib->height, f.height);
    EXPECT_EQ(dib->bitsPerPixel, f.bpp);
    EXPECT_EQ(dib->paletteSize(), f.paletteSize);
    // The 8-bit file has sixteen entries too, but only the 4-bit ones must hold the standard
    // sixteen colours in their order.
    if (f.bpp == 4) {
      EXPECT_EQ(dib->palette, standard16());
    }

    // The same through the resource functions, as the program loads it.
    HINSTANCE module = registerResources({{RT_BITMAP, f.id, &bytes}});
    HBITMAP handle = LoadBitmapA(module, MAKEINTRESOURCEA(f.id));
    ASSERT_NE(handle, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(handle, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, f.width);
    EXPECT_EQ(bm.bmHeight, f.height);
    EXPECT_EQ(bm.bmBitsPixel, f.bpp);
    EXPECT_TRUE(DeleteObject(handle));
  }
}

TEST(ResourceFiles, ButtonPicturesStandOnLightGrey) {
  for (const char* name : {"166_play.bmp", "167_stop.bmp", "168_next.bmp", "169_prev.bmp"}) {
    SCOPED_TRACE(name);
    auto dib = rd::gdi::decodeBmp(readFile(kRes + "/bitmaps/" + name));
    ASSERT_TRUE(dib);
    int grey = 0;
    for (int y = 0; y < dib->height; ++y)
      for (int x = 0; x < dib->width; ++x) grey += dib->pixel(x, y) == RGB(192, 192, 192);
    // The four corners of a 16 x 16 picture, the size kBitmaps demands of these files.
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_EQ(dib->pixel(x, y), RGB(192, 192, 192));
    // Mostly background, with a motif of its own.
    EXPECT_GT(grey, 100);
    // Of 256 pixels at most 239 may be grey, which leaves 17 or more for the motif.
    EXPECT_LT(grey, 240);
  }
}

TEST(ResourceFiles, MotifColours) {
  auto count = [](const rd::gdi::Dib& d, COLORREF c) {
    int n = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) n += d.pixel(x, y) == c;
    return n;
  };
  // Returns the Dib by value, since the decoded temporary ends with the statement. The file must
  // decode; the first test checks that for each name used here.
  auto load = [](const char* name) { return *rd::gdi::decodeBmp(readFile(kRes + "/bitmaps/" + name)); };
  EXPECT_GT(count(load("166_play.bmp"), RGB(0, 255, 0)), 20);
  EXPECT_GT(count(load("167_stop.bmp"), RGB(255, 0, 0)), 20);
  EXPECT_GT(count(load("168_next.bmp"), RGB(0, 0, 128)), 20);
  EXPECT_GT(count(load("169_prev.bmp"), RGB(0, 0, 128)), 20);
  EXPECT_GT(count(load("134_menu_help.bmp"), RGB(255, 255, 0)), 10);
  EXPECT_GT(count(load("138_menu_discinfo.bmp"), RGB(255, 255, 255)), 100);
  // The Settings picture uses all four greys, so that colour mapping changes it.
  auto settings = load("170_settings.bmp");
  for (COLORREF c : {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255)})
    EXPECT_GT(count(settings, c), 20) << std::hex << c;
}

// The images stand in the order of the file, because the test pairs them by position. One number
// gives the size, as width and height must be equal.
struct IconFile {
  const char* name;
  UINT id;
  std::vector<std::pair<int, int>> images;  // size, depth
};

const IconFile kIcons[] = {
    {"128_mainframe.ico", 128, {{32, 8}}},
    {"141_discinfo.ico", 141, {{16, 4}, {32, 4}, {48, 4}, {16, 8}, {32, 8}, {48, 8}}},
    {"163_settings.ico", 163, {{32, 8}}},
};

TEST(ResourceFiles, IconsHaveTheirImagesAndMasks) {
  for (const IconFile& f : kIcons) {
    SCOPED_TRACE(f.name);
    Bytes bytes = readFile(kRes + "/icons/" + f.name);
    auto icon = rd::gdi::decodeIco(bytes);
    ASSERT_TRUE(icon);
    // The loop indexes both lists with the same i, so differing lengths must end the test first.
    ASSERT_EQ(icon->images.size(), f.images.size());
    for (std::size_t i = 0; i < f.images.size(); ++i) {
      const rd::gdi::Dib& d = icon->images[i].dib;
      auto [size, depth] = f.images[i];
      EXPECT_EQ(d.width, size);
      EXPECT_EQ(d.height, size);
      EXPECT_EQ(d.bitsPerPixel, depth);
      // Icon tables are full, unlike that of the 8-bit bitmap above: 1 << 4 is 16 entries, 1 << 8
      // is 256.
      EXPECT_EQ(d.paletteSize(), 1 << depth);
      // Transparent round the motif, opaque over a good part of it.
      int opaque = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) opaque += d.alpha(x, y) == 255;
      EXPECT_EQ(d.alpha(0, 0), 0);
      EXPECT_EQ(d.alpha(size - 1, 0), 0);
      // Only alpha 255 was counted. A 32 x 32 image has 1024 pixels, so from 342 to 1023 of them
      // must be opaque.
      EXPECT_GT(opaque, size * size / 3);
      EXPECT_LT(opaque, size * size);
    }
    HINSTANCE module = registerResources({{RT_GROUP_ICON, f.id, &bytes}});
    HICON handle = LoadIconA(module, MAKEINTRESOURCEA(f.id));
    ASSERT_NE(handle, nullptr);
    // The handle keeps the whole group, six images for 141_discinfo.ico, and not just one size.
    EXPECT_EQ(rd::gdi::icon(handle)->images.size(), f.images.size());
  }
}

}  // namespace
