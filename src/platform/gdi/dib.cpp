/*
 * Turns stored bitmaps into top-down RGBA, four bytes a pixel, and gives bounds-checked access to
 * single pixels. decodeBmp checks the file header and leaves the rest to decodeDib, which also
 * takes icon images. decodeDib tests header, dimensions, colour table and pixel range against the
 * data, in that order, before it allocates the image; decodeRow relies on this and does not check
 * its source itself. For icons the mask may then set the alpha.
 */
#include "platform/gdi/dib.h"

#include "platform/gdi/bytes.h"

namespace rd::gdi {

namespace {

bool inside(const Dib& d, int x, int y) { return x >= 0 && y >= 0 && x < d.width && y < d.height; }

// Rows are stored without padding: at width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92. The
// coordinates must have passed inside() first.
std::size_t offsetOf(const Dib& d, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) + static_cast<std::size_t>(x)) * 4;
}

}  // namespace

COLORREF Dib::pixel(int x, int y) const {
  if (!inside(*this, x, y)) return CLR_INVALID;
  const std::uint8_t* p = rgba.data() + offsetOf(*this, x, y);
  return RGB(p[0], p[1], p[2]);
}

std::uint8_t Dib::alpha(int x, int y) const { return inside(*this, x, y) ? rgba[offsetOf(*this, x, y) + 3] : 0; }

// Leaves the alpha byte as it was, and ignores a position outside the image.
void Dib::setPixel(int x, int y, COLORREF color) {
  if (!inside(*this, x, y)) return;
  std::uint8_t* p = rgba.data() + offsetOf(*this, x, y);
  p[0] = GetRValue(color);
  p[1] = GetGValue(color);
  p[2] = GetBValue(color);
}

namespace detail {
namespace {

constexpr std::uint32_t kBiRgb = 0;

bool knownHeaderSize(std::uint32_t size) {
  // BITMAPINFOHEADER, the two Adobe extensions of it, BITMAPV4HEADER, BITMAPV5HEADER.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Stored rows fill whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 gives 8
// units, so 32 bytes.
std::uint64_t rowBytes(std::uint64_t width, std::uint64_t bpp) { return ((width * bpp + 31) / 32) * 4; }

void putPixel(std::vector<std::uint8_t>& rgba, std::size_t at, COLORREF c, std::uint8_t a) {
  rgba[at] = GetRValue(c);
  rgba[at + 1] = GetGValue(c);
  rgba[at + 2] = GetBValue(c);
  rgba[at + 3] = a;
}

// One row of stored pixels into RGBA; indices outside the colour table show black.
void decodeRow(const std::uint8_t* src, int width, int bpp, const std::vector<COLORREF>& palette,
               std::vector<std::uint8_t>& rgba, std::size_t at, bool alphaChannel) {
  auto indexed = [&](unsigned index) { return index < palette.size() ? palette[index] : RGB(0, 0, 0); };
  for (int x = 0; x < width; ++x, at += 4) {
    auto ux = static_cast<std::size_t>(x);
    switch (bpp) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
      case 1: putPixel(rgba, at, indexed((src[ux >> 3] >> (7 - (ux & 7))) & 1), 255); break;
      // Two pixels share a byte, the even x in its high half.
      case 4: putPixel(rgba, at, indexed((src[ux >> 1] >> ((ux & 1) ? 0 : 4)) & 0xF), 255); break;
      case 8: putPixel(rgba, at, indexed(src[ux]), 255); break;
      case 24: putPixel(rgba, at, RGB(src[ux * 3 + 2], src[ux * 3 + 1], src[ux * 3]), 255); break;
      default:  // 32: blue, green, red, then alpha (icons) or an unused byte (bitmaps)
        putPixel(rgba, at, RGB(src[ux * 4 + 2], src[ux * 4 + 1], src[ux * 4]), alphaChannel ? src[ux * 4 + 3] : 255);
        break;
    }
  }
}

}  // namespace

std::optional<Dib> decodeDib(const DibSource& source, DibError* error) {
  if (error) *error = DibError::None;
  auto bad = [error](DibError e) -> std::optional<Dib> {
    if (error) *error = e;
    return std::nullopt;
  };
  Bytes in(source.data);
  const std::size_t h0 = source.headerAt;
  // Tested before the read because u32 gives 0 past the end, which would report a cut-off input as
  // Unsupported instead of Corrupt.
  if (!in.has(h0, 4)) return bad(DibError::Corrupt);
  std::uint32_t headerSize = in.u32(h0);
  if (!knownHeaderSize(headerSize)) return bad(DibError::Unsupported);
  if (!in.has(h0, headerSize)) return bad(DibError::Corrupt);

  // Held in 64 bits so that negating the lowest 32-bit height below cannot overflow.
  std::int64_t width = in.i32(h0 + 4);
  std::int64_t height = in.i32(h0 + 8);
  std::uint16_t planes = in.u16(h0 + 12);
  std::uint16_t bpp = in.u16(h0 + 14);
  std::uint32_t compression = in.u32(h0 + 16);
  std::uint32_t clrUsed = in.u32(h0 + 32);

  bool topDown = height < 0;
  if (topDown) height = -height;
  if (source.iconImage) {
    // The height counts the colour image and the mask; icons are stored bottom-up.
    if (topDown || height % 2 != 0) return bad(DibError::Corrupt);
    // An icon of 32 by 32 states a height of 64; from here on the height is that of the picture
    // alone.
    height /= 2;
  }
  if (planes != 1 || width <= 0 || height <= 0) return bad(DibError::Corrupt);
  // These limits also bound the allocation below, to four bytes for each of at most kMaxPixels
  // pixels.
  if (width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels)
    return bad(DibError::Corrupt);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    return bad(DibError::Unsupported);
  if (compression != kBiRgb) return bad(DibError::Unsupported);

  // The colour table: biClrUsed entries, or the full table when it is 0. Above 8 bits
  // a table is optional and only skipped.
  std::uint64_t entries = clrUsed;
  if (bpp <= 8) {
    // At 4 bits a count of 0 stands for 16 entries; more than 16 is refused, as no index could
    // reach them.
    if (entries == 0) entries = std::uint64_t{1} << bpp;
    if (entries > (std::uint64_t{1} << bpp)) return bad(DibError::Corrupt);
  } else if (entries > 256) {
    return bad(DibError::Corrupt);
  }
  std::uint64_t tableAt = std::uint64_t{h0} + headerSize;
  if (!in.has(tableAt, entries * 4)) return bad(DibError::Corrupt);

  Dib dib;
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);
  dib.bitsPerPixel = bpp;
  if (bpp <= 8) {
    dib.palette.reserve(static_cast<std::size_t>(entries));
    for (std::uint64_t i = 0; i < entries; ++i) {
      auto at = static_cast<std::size_t>(tableAt + i * 4);
      // An entry is stored as blue, green, red and an unused byte, hence the reversed order.
      dib.palette.push_back(RGB(in.u8(at + 2), in.u8(at + 1), in.u8(at)));
    }
  }

  std::uint64_t tableEnd = tableAt + entries * 4;
  std::uint64_t bitsAt = source.bitsAt ? *source.bitsAt : tableEnd;
  // A given position may leave a gap after the colour table but may not point back into the table
  // or header.
  if (bitsAt < tableEnd) return bad(DibError::Corrupt);
  std::uint64_t stride = rowBytes(static_cast<std::uint64_t>(width), bpp);
  std::uint64_t imageBytes = stride * static_cast<std::uint64_t>(height);
  if (!in.has(bitsAt, imageBytes)) return bad(DibError::Corrupt);
  std::uint64_t maskStride = rowBytes(static_cast<std::uint64_t>(width), 1);
  // The mask follows the colour image directly, one bit a pixel with its own row padding: 32 by 32
  // takes 4 bytes a row, 128 in all.
  std::uint64_t maskAt = bitsAt + imageBytes;
  if (source.iconImage && !in.has(maskAt, maskStride * static_cast<std::uint64_t>(height)))
    return bad(DibError::Corrupt);

  dib.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
  bool alphaChannel = source.iconImage && bpp == 32;
  for (std::int64_t row = 0; row < height; ++row) {
    // Bottom-up data is turned over here: with height 4, output row 0 comes from stored row 3.
    std::int64_t stored = topDown ? row : height - 1 - row;
    const std::uint8_t* src = in.at(static_cast<std::size_t>(bitsAt + static_cast<std::uint64_t>(stored) * stride));
    decodeRow(src, dib.width, bpp, dib.palette, dib.rgba, static_cast<std::size_t>(row * width * 4), alphaChannel);
  }

  if (source.iconImage) {
    // A 32-bit image whose alpha is all zero relies on its mask, like the others.
    bool anyAlpha = false;
    if (alphaChannel)
      for (std::size_t i = 3; i < dib.rgba.size(); i += 4) anyAlpha = anyAlpha || dib.rgba[i] != 0;
    // Any non-zero alpha makes the loop skip the mask altogether. Below 32 bits anyAlpha stays
    // false, so there the mask decides.
    for (std::int64_t row = 0; row < height && !anyAlpha; ++row) {
      const std::uint8_t* mask =
          in.at(static_cast<std::size_t>(maskAt + static_cast<std::uint64_t>(height - 1 - row) * maskStride));
      for (int x = 0; x < dib.width; ++x) {
        // A set mask bit means transparent. Only the alpha changes; the colour beneath stays in
        // the image.
        bool transparent = (mask[x >> 3] >> (7 - (x & 7))) & 1;
        dib.rgba[static_cast<std::size_t>((row * width + x) * 4 + 3)] = transparent ? 0 : 255;
      }
    }
  }
  return dib;
}

}  // namespace detail

std::optional<Dib> decodeBmp(std::span<const std::uint8_t> file) {
  detail::Bytes in(file);
  // The file header takes 14 bytes: the letters BM first, and at offset 10 the position of the
  // pixels.
  if (!in.has(0, 14) || in.u8(0) != 'B' || in.u8(1) != 'M') return std::nullopt;
  std::uint32_t bitsAt = in.u32(10);
  if (bitsAt < 14) return std::nullopt;
  // That position counts from the start of the file, so the whole file is passed on, with the info
  // header at 14. A position inside the header or colour table is refused by decodeDib.
  return detail::decodeDib({file, 14, bitsAt, false});
}

}  // namespace rd::gdi
