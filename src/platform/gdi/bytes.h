// Little- and big-endian reads from a byte span that never look past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rd::gdi::detail {

class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t size() const { return data_.size(); }
  // True when `count` bytes from `offset` lie inside the data (no overflow).
  bool has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= data_.size() && count <= data_.size() - offset;
  }
  std::span<const std::uint8_t> sub(std::size_t offset, std::size_t count) const {
    return data_.subspan(offset, count);
  }
  const std::uint8_t* at(std::size_t offset) const { return data_.data() + offset; }

  // Each read returns 0 outside the data; callers check has() first where it matters.
  std::uint8_t u8(std::size_t offset) const { return has(offset, 1) ? data_[offset] : 0; }
  std::uint16_t u16(std::size_t offset) const {
    return has(offset, 2) ? static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8)) : 0;
  }
  std::uint32_t u32(std::size_t offset) const {
    if (!has(offset, 4)) return 0;
    return static_cast<std::uint32_t>(data_[offset]) | (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
  }
  std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
  std::uint32_t be32(std::size_t offset) const {
    if (!has(offset, 4)) return 0;
    return (static_cast<std::uint32_t>(data_[offset]) << 24) | (static_cast<std::uint32_t>(data_[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(data_[offset + 2]) << 8) | static_cast<std::uint32_t>(data_[offset + 3]);
  }

 private:
  std::span<const std::uint8_t> data_;
};

}  // namespace rd::gdi::detail
