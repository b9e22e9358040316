// A zlib stream decoder (stored, fixed and dynamic Huffman blocks), for PNG-coded
// icon images. It refuses output beyond a limit the caller knows in advance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rd::gdi::detail {

// The decoded bytes of a zlib stream, or nullopt for a damaged stream, a preset
// dictionary, a bad checksum or more than maxOutput bytes.
std::optional<std::vector<std::uint8_t>> inflateZlib(std::span<const std::uint8_t> stream, std::size_t maxOutput);

}  // namespace rd::gdi::detail
