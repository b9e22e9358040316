// How a file is handed to libcdio: with which driver, after which checks. libcdio's image
// parsers are reached only through here, with what the checks let through.
#pragma once

#include <cdio/cdio.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mci/drives/cdio/tocfile.h"

namespace rd::mci::cdio {

struct ImagePlan {
  std::string problem;                 // set: refused before libcdio sees it
  driver_id_t driver = DRIVER_UNKNOWN;
  std::string sheet;                   // a BIN is opened through its CUE sheet instead
  std::unique_ptr<TocCopy> tocCopy;    // a TOC is handed over as this copy with absolute names
  bool bigEndian = false;              // a CUE sheet's MOTOROLA file
};

// For a regular file of `size` bytes: a CUE sheet or TOC file by its extension, a Nero
// image by its footer; anything else is refused.
ImagePlan planImage(const std::string& path, std::uint64_t size);

}  // namespace rd::mci::cdio
