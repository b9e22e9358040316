/*
 * Turns Picture descriptions into bitmap and icon bytes. dibBytes is the common core, writing
 * header, colour table, gap and pixel rows; bmpFile puts a file header in front of its result,
 * while icoImage has it add the mask and keeps the size for the directory that icoFile writes.
 * Depth, palette size and header fields are written as given, without being compared, so a caller
 * can also describe an image whose parts disagree.
 */
#include "builders.h"

#include <fstream>
#include <iterator>

namespace gdi_test {

// Overwrites two bytes in place, low byte first: 0x1234 becomes 34 12. The vector must already
// reach at + 2.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

namespace {

// Rows are padded to whole 32-bit words: 6 pixels at 4 bits are 24 bits, (24 + 31) / 32 = 1 word,
// so 4 bytes.
std::size_t rowBytes(int width, int bpp) { return static_cast<std::size_t>((width * bpp + 31) / 32) * 4; }

Bytes rows(const Picture& p) {
  std::size_t stride = rowBytes(p.width, p.bpp);
  // The zero fill matters: the 1- and 4-bit cases OR their pixels into shared bytes.
  Bytes out(stride * static_cast<std::size_t>(p.height), 0);
  for (int row = 0; row < p.height; ++row) {
    // Bottom-up storage puts the last picture row first: with height 3, stored row 0 holds y = 2.
    int y = p.topDown ? row : p.height - 1 - row;
    std::uint8_t* line = out.data() + stride * static_cast<std::size_t>(row);
    for (int x = 0; x < p.width; ++x) {
      std::uint32_t v = p.value(x, y);
      auto ux = static_cast<std::size_t>(x);
      switch (p.bpp) {
        case 1: line[ux / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - ux % 8)); break;
        case 4: line[ux / 2] |= static_cast<std::uint8_t>((v & 0xF) << (ux % 2 ? 0 : 4)); break;
        case 8: line[ux] = static_cast<std::uint8_t>(v); break;
        case 24:
          line[ux * 3] = GetBValue(v), line[ux * 3 + 1] = GetGValue(v), line[ux * 3 + 2] = GetRValue(v);
          break;
        default:
          line[ux * 4] = GetBValue(v), line[ux * 4 + 1] = GetGValue(v), line[ux * 4 + 2] = GetRValue(v);
          line[ux * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
          break;
      }
    }
  }
  return out;
}

}  // namespace

Bytes dibBytes(const Picture& p, const std::function<bool(int, int)>* transparent) {
  Bytes out(p.headerSize, 0);
  put32(out, 0, p.headerSize);
  put32(out, 4, static_cast<std::uint32_t>(p.width));
  std::int32_t height = transparent ? p.height * 2 : p.height;
  put32(out, 8, static_cast<std::uint32_t>(p.topDown ? -height : height));
  put16(out, 12, 1);
  put16(out, 14, static_cast<std::uint16_t>(p.bpp));
  // Header fields not written stay 0, compression among them. This write reaches byte 35, so
  // headerSize must be at least 36.
  put32(out, 32, p.clrUsed);
  for (COLORREF c : p.palette) out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
  out.insert(out.end(), p.gapBeforeBits, 0xEE);
  Bytes bits = rows(p);
  out.insert(out.end(), bits.begin(), bits.end());
  if (transparent) {
    // The mask keeps the default topDown = false, so it is stored bottom-up even when the colour
    // rows are not.
    Picture mask;
    mask.width = p.width;
    mask.height = p.height;
    mask.bpp = 1;
    mask.value = [&](int x, int y) { return (*transparent)(x, y) ? 1u : 0u; };
    Bytes m = rows(mask);
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

Bytes bmpFile(const Picture& p) {
  Bytes dib = dibBytes(p);
  // For 6 palette entries and a 40-byte header the table ends at 14 + 40 + 24 = 78.
  std::size_t tableEnd = 14 + p.headerSize + p.palette.size() * 4;
  Bytes out(14, 0);
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(14 + dib.size()));
  put32(out, 10, static_cast<std::uint32_t>(tableEnd + p.gapBeforeBits));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

IcoEntry icoImage(const Picture& p, std::function<bool(int, int)> transparent) {
  return {dibBytes(p, &transparent), p.width, p.height, p.bpp};
}

Bytes icoFile(const std::vector<IcoEntry>& entries) {
  Bytes out(6 + 16 * entries.size(), 0);
  put16(out, 2, 1);
  put16(out, 4, static_cast<std::uint16_t>(entries.size()));
  // Images start right after the directory, at 38 for two entries. The offsets hold because the
  // last loop appends the images in this same order.
  std::size_t offset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t e = 6 + 16 * i;
    out[e] = static_cast<std::uint8_t>(entries[i].width);
    out[e + 1] = static_cast<std::uint8_t>(entries[i].height);
    put16(out, e + 4, 1);
    put16(out, e + 6, static_cast<std::uint16_t>(entries[i].bpp));
    put32(out, e + 8, static_cast<std::uint32_t>(entries[i].image.size()));
    put32(out, e + 12, static_cast<std::uint32_t>(offset));
    offset += entries[i].image.size();
  }
  for (const IcoEntry& entry : entries) out.insert(out.end(), entry.image.begin(), entry.image.end());
  return out;
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<COLORREF> standard16() {
  return {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
          RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
          RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
          RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
}

HINSTANCE registerResources(const std::vector<Resource>& resources) {
  std::vector<RDRESOURCE> table;
  // Pointer and size are taken now, so resizing a Bytes vector after this call would leave the
  // entry stale.
  for (const Resource& r : resources)
    table.push_back({r.type, r.id, r.bytes->data(), static_cast<DWORD>(r.bytes->size())});
  return RdRegisterModule("C:\\RONDISK\\RONDISK.EXE", table.data(), static_cast<int>(table.size()));
}

}  // namespace gdi_test
