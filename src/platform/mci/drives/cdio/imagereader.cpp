/*
 * Reads audio from a disc image, turning absolute disc frames into libcdio's sector numbers and
 * giving zeros for a request that starts outside the program area. It borrows the Handle, which
 * must outlive the reader.
 */
#include <algorithm>
#include <cstring>

#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci::cdio {
namespace {

class ImageReader final : public SectorReader {
 public:
  ImageReader(const Handle& handle, Frame leadOut) : handle_(handle), leadOut_(leadOut) {}

  audio::ByteOrder byteOrder() const override {
    return handle_.bigEndian() ? audio::ByteOrder::Big : audio::ByteOrder::Little;
  }

  bool read(Frame at, Frame count, std::uint8_t* out, std::string& error) override {
    std::memset(out, 0, static_cast<std::size_t>(count) * audio::kBytesPerSector);
    if (at < kLeadInFrames || at >= leadOut_) return true;
    // Sectors from the lead-out on are not asked for and keep the zeros of the memset: with a
    // lead-out of 1000, a read of 5 at 998 takes two sectors and leaves three silent.
    Frame readable = std::min(count, leadOut_ - at);
    if (handle_.readAudio(static_cast<std::int32_t>(at - kLeadInFrames), readable, out)) return true;
    error = "cannot read sectors " + std::to_string(at - kLeadInFrames) + " to " +
            std::to_string(at - kLeadInFrames + readable - 1) + " of " + handle_.path();
    return false;
  }

 private:
  const Handle& handle_;
  Frame leadOut_;
};

}  // namespace

std::unique_ptr<SectorReader> makeImageReader(const Handle& handle, Frame leadOut) {
  return std::make_unique<ImageReader>(handle, leadOut);
}

}  // namespace rd::mci::cdio
