// Reading a file that someone outside put in place (a disc image, a sheet, an INI file):
// only a regular file is read, and it is opened without waiting, since a FIFO blocks its
// open until a writer comes and a device such as /dev/zero never ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rd::files {

// The open descriptor of `path` (links followed) when it is a regular file; else -1 with
// errno set: EISDIR for a folder, EINVAL for a FIFO, a socket or a device.
int openRegular(const std::filesystem::path& path);

// The whole of such a file into `out`: 0, or an errno (EFBIG when it holds more than
// `maxBytes`, counted as it is read, so that a file that grows meanwhile is cut off too).
int readRegular(const std::filesystem::path& path, std::string& out, std::uint64_t maxBytes);

// Those errors in words, for a message: "it is a FIFO or a device, not a file".
std::string describe(int error);

}  // namespace rd::files
