// PNG-coded icon images: 8 bits per sample (grey, grey with alpha, RGB, RGBA, or a
// palette with optional transparency), not interlaced.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/dib.h"

namespace rd::gdi::detail {

bool isPng(std::span<const std::uint8_t> data);
// Unsupported: a well-formed PNG of another kind (16-bit samples, interlacing...).
std::optional<Dib> decodePng(std::span<const std::uint8_t> data, DibError* error = nullptr);

}  // namespace rd::gdi::detail
