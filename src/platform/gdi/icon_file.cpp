// .ico files: ICONDIR, its entries, and each entry's image (BMP-coded with a colour
// image and an AND mask, or PNG-coded).
#include <cstdlib>

#include "platform/gdi/bytes.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"

namespace rd::gdi {

const IconImage* Icon::closest(int width, int height) const {
  const IconImage* best = nullptr;
  long bestDistance = 0;
  for (const IconImage& image : images) {
    const Dib& d = image.dib;
    long distance = std::labs(static_cast<long>(d.width) - width) + std::labs(static_cast<long>(d.height) - height);
    bool better = !best || distance < bestDistance;
    if (!better && distance == bestDistance) {
      long area = static_cast<long>(d.width) * d.height;
      long bestArea = static_cast<long>(best->dib.width) * best->dib.height;
      better = area > bestArea || (area == bestArea && d.bitsPerPixel > best->dib.bitsPerPixel);
    }
    if (better) {
      best = &image;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<Icon> decodeIco(std::span<const std::uint8_t> file) {
  detail::Bytes in(file);
  constexpr std::size_t kDirSize = 6, kEntrySize = 16;
  if (!in.has(0, kDirSize) || in.u16(0) != 0 || in.u16(2) != 1) return std::nullopt;
  std::size_t count = in.u16(4);
  if (count == 0 || !in.has(kDirSize, count * kEntrySize)) return std::nullopt;
  const std::size_t imagesStart = kDirSize + count * kEntrySize;

  Icon icon;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t entry = kDirSize + i * kEntrySize;
    std::uint32_t size = in.u32(entry + 8);
    std::uint32_t offset = in.u32(entry + 12);
    // An image must lie after the directory and inside the file.
    if (offset < imagesStart || size == 0 || !in.has(offset, size)) return std::nullopt;
    auto data = in.sub(offset, size);

    detail::DibError error = detail::DibError::None;
    std::optional<Dib> dib;
    bool png = detail::isPng(data);
    if (png)
      dib = detail::decodePng(data, &error);
    else
      dib = detail::decodeDib({data, 0, std::nullopt, true}, &error);
    if (dib) {
      icon.images.push_back({std::move(*dib), png});
    } else if (error != detail::DibError::Unsupported) {
      return std::nullopt;
    }
    // An image of a kind the platform does not draw (a 16-bit PNG, a compressed
    // bitmap) is left out; the other images still make the icon.
  }
  if (icon.images.empty()) return std::nullopt;
  return icon;
}

}  // namespace rd::gdi
