// Decoding of the device-independent bitmap layout shared by .bmp files and the
// BMP-coded images inside .ico files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/gdi.h"

namespace rd::gdi::detail {

enum class DibError { None, Corrupt, Unsupported };

struct DibSource {
  std::span<const std::uint8_t> data;
  std::size_t headerAt = 0;                // where the BITMAPINFOHEADER starts
  std::optional<std::size_t> bitsAt;       // pixel data; default: right after the colour table
  bool iconImage = false;                  // height doubled, an AND mask after the pixels
};

std::optional<Dib> decodeDib(const DibSource& source, DibError* error = nullptr);

}  // namespace rd::gdi::detail
