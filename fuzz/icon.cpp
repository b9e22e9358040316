// .ico files, whose images are BMP- or PNG-coded (so this reaches the inflater too): any
// bytes decode or are refused, and each image decoded is whole.
#include "platform/gdi/gdi.h"
#include "support.h"

#ifdef RD_FUZZ_PNG_ENTRY
#include <string>
#endif

namespace {

void checkIcon(const std::uint8_t* data, std::size_t size) {
  auto icon = rd::gdi::decodeIco({data, size});
  if (!icon) return;
  for (const auto& image : icon->images) {
    const auto& d = image.dib;
    rd::fuzz::require(d.width > 0 && d.height > 0 && d.width <= rd::gdi::kMaxDimension &&
                          d.height <= rd::gdi::kMaxDimension,
                      "an icon image of a size out of bounds");
    rd::fuzz::require(d.rgba.size() == static_cast<std::size_t>(d.width) * d.height * 4,
                      "the pixels do not fill the icon image");
  }
  icon->closest(32, 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef RD_FUZZ_PNG_ENTRY
  // The input is one PNG-coded entry of an icon, as the platform loads such pictures.
  std::string file{0, 0, 1, 0, 1, 0};
  std::string entry{32, 32, 0, 0, 1, 0, 32, 0};
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  file += entry + le32(static_cast<std::uint32_t>(size)) + le32(22);
  file.append(reinterpret_cast<const char*>(data), size);
  checkIcon(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
#else
  checkIcon(data, size);
#endif
  return 0;
}
