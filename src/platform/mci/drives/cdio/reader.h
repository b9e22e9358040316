// Where the playback thread gets its samples: straight sector reads from an image, or
// cdparanoia's checked reads from a drive. A reader is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/pcm.h"
#include "platform/mci/drive.h"
#include "platform/mci/drives/cdio/handle.h"

namespace rd::mci::cdio {

class SectorReader {
 public:
  virtual ~SectorReader() = default;
  // The byte order of the 16-bit samples that read() delivers.
  virtual audio::ByteOrder byteOrder() const = 0;
  // The audio of sectors [at, at + count), absolute frames, into `out` (count * 2352
  // bytes). False, with `error`, when the disc cannot be read there.
  virtual bool read(Frame at, Frame count, std::uint8_t* out, std::string& error) = 0;
};

// Straight reads: an image's bytes as they are stored. Nothing is read at or past
// `leadOut` (libcdio leaves such sectors unfilled); they come back silent.
std::unique_ptr<SectorReader> makeImageReader(const Handle& handle, Frame leadOut);
// cdparanoia over the drive's handle, which it uses until it is destroyed. Its samples
// come in the host's byte order. nullptr, with `error`, when it cannot take the drive.
std::unique_ptr<SectorReader> makeParanoiaReader(Handle& handle, std::string& error);

}  // namespace rd::mci::cdio
