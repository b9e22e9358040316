// The image drive's checks and libcdio behind them, on a CUE sheet, a TOC file or a Nero
// image (RD_FUZZ_IMAGE is its extension): nothing the checks let through may crash
// libcdio, and an image that opens reads its table of contents and a sector.
#include <vector>

#include "platform/mci/drives/cdio/handle.h"
#include "support.h"

#ifndef RD_FUZZ_IMAGE
#error "RD_FUZZ_IMAGE names the kind of image"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = rd::fuzz::scratch();
  static const bool made = [&] {
    // The data the sheets name, so that libcdio gets past looking for it.
    std::string sectors(2352 * 4, '\x11');
    for (const char* name : {"d.bin", "image.bin", "image.BIN"}) rd::fuzz::writeFile(dir / name, sectors);
    return true;
  }();
  (void)made;
  std::filesystem::path image = dir / ("image." RD_FUZZ_IMAGE);
  rd::fuzz::writeFile(image, std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  auto handle = rd::mci::cdio::Handle::open(image.string(), error);
  rd::fuzz::require(handle || !error.empty(), "an image refused without a reason");
  if (!handle) return 0;
  auto toc = handle->readToc(error);
  if (toc && !toc->tracks.empty()) {
    std::vector<std::uint8_t> sector(2352 * 2);
    handle->readAudio(static_cast<std::int32_t>(toc->tracks.front().start) - 150, 1, sector.data());
  }
  return 0;
}
