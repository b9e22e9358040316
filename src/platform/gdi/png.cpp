/*
 * Decodes a PNG image with 8-bit samples into a Dib. decodePng walks the chunks, checking each
 * checksum and gathering header, palette, transparency and compressed data; after the end chunk it
 * inflates the rows, undoes their filters in place and expands every pixel to RGBA. The order
 * matters, because the size and colour type from the header fix how many bytes the compressed data
 * must yield. Failures are reported as Corrupt or Unsupported, and decodeIco relies on the
 * difference: it skips an unsupported image but gives up on a damaged one.
 */
#include "platform/gdi/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/bytes.h"

namespace rd::gdi::detail {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t crcOf(std::span<const std::uint8_t> data) {
  return static_cast<std::uint32_t>(crc32_z(0, data.data(), data.size()));
}

// The image rows inside the IDAT stream, which must hold exactly `size` bytes; nullopt
// for a damaged stream, a preset dictionary, a bad checksum or any other size.
std::optional<std::vector<std::uint8_t>> inflateRows(std::span<const std::uint8_t> stream, std::size_t size) {
  static_assert(sizeof(uLong) >= sizeof(std::size_t), "zlib's lengths hold every size");
  std::vector<std::uint8_t> rows(size);
  // On entry length is the room in rows, on return the bytes written. zlib fails if the stream
  // holds more than fits, and the comparison catches one that holds less.
  uLongf length = size;
  if (uncompress(rows.data(), &length, stream.data(), stream.size()) != Z_OK || length != size) return std::nullopt;
  return rows;
}

// At 8 bits per sample this is also the number of bytes per pixel. 0 marks a colour type that does
// not exist, which decodePng refuses.
int channelsOf(int colorType) {
  switch (colorType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey, alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 12 the estimate is 18, the distances are 8, 2 and 6, and b is chosen.
int paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; the first byte of each row names its filter.
bool unfilter(std::vector<std::uint8_t>& raw, std::size_t rows, std::size_t rowBytes, std::size_t bpp) {
  const std::size_t stride = rowBytes + 1;
  for (std::size_t y = 0; y < rows; ++y) {
    // Points past the filter byte, which is why row[-1] below is valid.
    std::uint8_t* row = raw.data() + y * stride + 1;
    const std::uint8_t* up = y ? raw.data() + (y - 1) * stride + 1 : nullptr;
    std::uint8_t filter = row[-1];
    for (std::size_t x = 0; x < rowBytes; ++x) {
      // a, b and c are the bytes to the left, above and above left, already restored because the
      // work runs left to right and top down. Left means one pixel back, not one byte: in an RGB
      // row byte 4 looks at byte 1. Outside the picture they count as 0.
      int a = x >= bpp ? row[x - bpp] : 0;
      int b = up ? up[x] : 0;
      int c = (up && x >= bpp) ? up[x - bpp] : 0;
      int add;
      switch (filter) {
        case 0: add = 0; break;
        case 1: add = a; break;
        case 2: add = b; break;
        // The sum is formed in int, so 200 and 100 average to 150 instead of wrapping first.
        case 3: add = (a + b) / 2; break;
        case 4: add = paeth(a, b, c); break;
        default: return false;
      }
      // The addition is meant to wrap at 256: 250 + 10 gives 4.
      row[x] = static_cast<std::uint8_t>(row[x] + add);
    }
  }
  return true;
}

}  // namespace

bool isPng(std::span<const std::uint8_t> data) {
  return data.size() >= kSignature.size() && std::memcmp(data.data(), kSignature.data(), kSignature.size()) == 0;
}

std::optional<Dib> decodePng(std::span<const std::uint8_t> data, DibError* error) {
  // Records the reason, if the caller wants it, and gives the empty result, so that each check can
  // fail in one statement.
  auto bad = [error](DibError e) -> std::optional<Dib> {
    if (error) *error = e;
    return std::nullopt;
  };
  if (error) *error = DibError::None;
  if (!isPng(data)) return bad(DibError::Corrupt);
  Bytes in(data);

  std::uint32_t width = 0, height = 0;
  // -1 means that no IHDR has been seen. It enforces that IHDR comes first and occurs once.
  int colorType = -1;
  std::vector<COLORREF> palette;
  std::vector<std::uint8_t> paletteAlpha;
  std::optional<std::array<std::uint8_t, 3>> colourKey;
  std::vector<std::uint8_t> compressed;
  bool ended = false;

  // Each chunk is a length, a type, the data and a checksum, 12 bytes besides the data. IHDR at 8
  // with 13 bytes of data has its body at 16 and the next chunk at 33. Only IEND ends the loop
  // normally; running out of data before it is Corrupt.
  for (std::size_t at = kSignature.size(); !ended;) {
    if (!in.has(at, 8)) return bad(DibError::Corrupt);
    std::uint32_t length = in.be32(at);
    // Widened to 64 bits because a length near the 32-bit limit would wrap when 4 is added and
    // pass the check.
    if (!in.has(at + 8, std::uint64_t{length} + 4)) return bad(DibError::Corrupt);
    auto typeAndData = in.sub(at + 4, std::size_t{length} + 4);
    // The checksum covers the type and the data but not the length.
    if (crcOf(typeAndData) != in.be32(at + 8 + length)) return bad(DibError::Corrupt);
    std::string type(reinterpret_cast<const char*>(in.at(at + 4)), 4);
    std::size_t body = at + 8;
    at = body + length + 4;

    if (colorType < 0 && type != "IHDR") return bad(DibError::Corrupt);
    if (type == "IHDR") {
      if (length != 13 || colorType >= 0) return bad(DibError::Corrupt);
      width = in.be32(body);
      height = in.be32(body + 4);
      int depth = in.u8(body + 8);
      colorType = in.u8(body + 9);
      if (in.u8(body + 10) != 0 || in.u8(body + 11) != 0 || in.u8(body + 12) > 1) return bad(DibError::Corrupt);
      if (width == 0 || height == 0 || channelsOf(colorType) == 0) return bad(DibError::Corrupt);
      // Refused before anything is allocated for the pixels. Both limits count: 4096 by 4096 is
      // just allowed, while 16384 by 16384 passes the first and fails the second.
      if (width > kMaxDimension || height > kMaxDimension ||
          std::int64_t{width} * std::int64_t{height} > kMaxPixels)
        return bad(DibError::Corrupt);
      // Comes after the damage checks, so a broken header is Corrupt even if its depth is
      // unsupported too.
      if (depth != 8 || in.u8(body + 12) != 0) return bad(DibError::Unsupported);
    } else if (type == "PLTE") {
      if (length % 3 != 0 || length / 3 > 256 || length == 0) return bad(DibError::Corrupt);
      for (std::size_t i = 0; i < length; i += 3)
        palette.push_back(RGB(in.u8(body + i), in.u8(body + i + 1), in.u8(body + i + 2)));
    } else if (type == "tRNS") {
      if (colorType == 3) {
        if (length > 256) return bad(DibError::Corrupt);
        paletteAlpha.assign(in.at(body), in.at(body) + length);
      } else if (colorType == 0 && length == 2) {
        // Key samples take two bytes each, high byte first. With 8-bit pixels the value is in the
        // low byte, hence the offsets 1, 3 and 5.
        colourKey = std::array<std::uint8_t, 3>{in.u8(body + 1), in.u8(body + 1), in.u8(body + 1)};
      } else if (colorType == 2 && length == 6) {
        colourKey = std::array<std::uint8_t, 3>{in.u8(body + 1), in.u8(body + 3), in.u8(body + 5)};
      } else {
        return bad(DibError::Corrupt);
      }
    } else if (type == "IDAT") {
      // The compressed stream may be cut anywhere between IDAT chunks, so the pieces are joined
      // before inflating.
      compressed.insert(compressed.end(), in.at(body), in.at(body) + length);
    } else if (type == "IEND") {
      ended = true;
    } else if (type[0] >= 'A' && type[0] <= 'Z') {
      return bad(DibError::Unsupported);  // a critical chunk this decoder does not know
    }
  }
  if (colorType == 3 && palette.empty()) return bad(DibError::Corrupt);

  const std::size_t channels = static_cast<std::size_t>(channelsOf(colorType));
  const std::size_t rowBytes = std::size_t{width} * channels;
  // Each row has one filter byte in front. A 32 by 32 RGBA image needs 32 * (128 + 1) = 4128
  // bytes.
  const std::size_t expected = std::size_t{height} * (rowBytes + 1);
  auto raw = inflateRows(compressed, expected);
  if (!raw || !unfilter(*raw, height, rowBytes, channels)) return bad(DibError::Corrupt);

  Dib dib;
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);
  dib.bitsPerPixel = static_cast<int>(channels * 8);
  if (colorType == 3) dib.palette = palette;
  dib.rgba.resize(std::size_t{width} * height * 4);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* src = raw->data() + y * (rowBytes + 1) + 1;
    std::uint8_t* dst = dib.rgba.data() + y * width * 4;
    for (std::size_t x = 0; x < width; ++x, dst += 4) {
      const std::uint8_t* s = src + x * channels;
      std::uint8_t r, g, b, a = 255;
      switch (colorType) {
        case 0: r = g = b = s[0]; break;
        case 2: r = s[0], g = s[1], b = s[2]; break;
        case 3: {
          // An index beyond the palette is drawn black instead of failing the image.
          COLORREF c = s[0] < palette.size() ? palette[s[0]] : RGB(0, 0, 0);
          r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
          // The transparency table may be shorter than the palette; entries it does not reach stay
          // opaque.
          if (s[0] < paletteAlpha.size()) a = paletteAlpha[s[0]];
          break;
        }
        case 4: r = g = b = s[0], a = s[1]; break;
        default: r = s[0], g = s[1], b = s[2], a = s[3]; break;
      }
      // A key is set only for grey and RGB images. All three channels must match exactly, and the
      // colour itself is kept.
      if (colourKey && r == (*colourKey)[0] && g == (*colourKey)[1] && b == (*colourKey)[2]) a = 0;
      dst[0] = r, dst[1] = g, dst[2] = b, dst[3] = a;
    }
  }
  return dib;
}

}  // namespace rd::gdi::detail
