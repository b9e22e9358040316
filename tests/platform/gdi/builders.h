// Small writers of BMP and ICO bytes for the tests, and helpers to register them as
// resources of the main module.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace gdi_test {

using Bytes = std::vector<std::uint8_t>;

// A picture to write: `value(x, y)` (top row first) is a palette index up to 8 bits,
// an RGB() colour at 24 bits, and an RGB() colour with the alpha in the top byte at 32.
struct Picture {
  int width = 4;
  int height = 3;
  int bpp = 4;
  std::vector<COLORREF> palette;  // written as the colour table
  std::uint32_t clrUsed = 0;      // as written in the header
  bool topDown = false;
  std::uint32_t headerSize = 40;
  std::uint32_t gapBeforeBits = 0;  // bytes left between the colour table and the pixels
  std::function<std::uint32_t(int, int)> value = [](int, int) { return 0u; };
};

// The BITMAPINFOHEADER, colour table and pixels; with a mask (icons) the height is
// doubled and the AND mask follows, `transparent(x, y)` giving its bits.
Bytes dibBytes(const Picture& p, const std::function<bool(int, int)>* transparent = nullptr);
Bytes bmpFile(const Picture& p);

struct IcoEntry {
  Bytes image;  // a DIB with mask, or a PNG
  int width = 0;
  int height = 0;
  int bpp = 0;
};
Bytes icoFile(const std::vector<IcoEntry>& entries);
IcoEntry icoImage(const Picture& p, std::function<bool(int, int)> transparent);

void put16(Bytes& b, std::size_t at, std::uint16_t v);
void put32(Bytes& b, std::size_t at, std::uint32_t v);

Bytes readFile(const std::string& path);
std::vector<COLORREF> standard16();

// Registers the given resources (whose bytes must outlive their use) as the main module.
struct Resource {
  LPCSTR type;
  UINT id;
  const Bytes* bytes;
};
HINSTANCE registerResources(const std::vector<Resource>& resources);

}  // namespace gdi_test
