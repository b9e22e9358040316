// The MMC commands a CD drive answers through SG_IO (or CDROM_SEND_PACKET).
#pragma once

#include <cstdint>

#include "drive.h"

namespace cdromemu {

// Runs the command in `cdb` with `data` as its data buffer (in or out); sets `transferred`
// to the bytes of data it gave back. Sense key 0 when it succeeded.
Sense runMmc(Drive& drive, const std::uint8_t* cdb, unsigned cdbLength, std::uint8_t* data, unsigned dataLength,
             unsigned& transferred);

// Fixed-format sense data (18 bytes) for `sense`.
void senseBytes(const Sense& sense, std::uint8_t out[18]);

}  // namespace cdromemu
