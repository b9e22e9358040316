// .bmp files: any bytes decode or are refused, and a picture that decodes holds as many
// pixels as its size says.
#include "platform/gdi/gdi.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto dib = rd::gdi::decodeBmp({data, size});
  if (!dib) return 0;
  rd::fuzz::require(dib->width > 0 && dib->height > 0 && dib->width <= rd::gdi::kMaxDimension &&
                        dib->height <= rd::gdi::kMaxDimension,
                    "a picture of a size out of bounds");
  rd::fuzz::require(dib->rgba.size() == static_cast<std::size_t>(dib->width) * dib->height * 4,
                    "the pixels do not fill the picture");
  return 0;
}
