// The one section of a profile file read last, kept from one call to the next, with where
// it stands in the file; nothing else of the file stays in memory. A call looks at the file
// (one stat: its device, inode, size, modification and change times) and uses what it kept
// only when it asks for the same section, none of them changed and the change time lay
// before the file system's last tick at the look before: a program can set the
// modification time back, never the change time, and within one tick a second change can
// leave every time as it was. Otherwise the section is found in the file afresh. Callers
// serialise their calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/profile/document.h"
#include "platform/profile/scan.h"

namespace rd::profile::cache {

struct Located {
  std::string section;        // the name asked for
  bool found = false;
  std::uint64_t offset = 0;   // of its header line; not found: the end of the file
  std::uint64_t length = 0;   // its bytes in the file, up to the next header line
  std::uint64_t size = 0;     // the file's
  bool endsWithBreak = true;  // the file's last byte is a line feed (or it is empty)
  std::string newline;        // the file's first line break
  Document doc;               // the section's bytes (none when not found), as edited since

  Located() = default;
  Located(std::string name, scan::Found&& from);
};

// The section `section` of `file` as the file is now, in `out` (valid until the next call
// here): 0, or the errno of the read, with nothing found (ENOENT: there is no such file).
// `reread`, when given, tells whether the file was read now rather than kept.
int current(const std::filesystem::path& file, std::string_view section, Located*& out, bool* reread = nullptr);
// After `file` was written with the section current() gave in its place.
void written(const std::filesystem::path& file);
// What was kept no longer stands for the file (a write of it failed): the next call reads.
void forget();

// The memory what is kept holds (the section's document), for tests.
std::size_t footprint();

}  // namespace rd::profile::cache
