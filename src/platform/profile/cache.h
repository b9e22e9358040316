// The one section of a profile file read last, kept from one call to the next, with where
// it stands in the file; nothing else of the file stays in memory. A call looks at the file
// (one stat: its device, inode, size, modification and change times) and uses what it kept
// only when it asks for the same section, none of them changed and the change time lay
// before the file system's last tick at the look before: a program can set the
// modification time back, never the change time, and within one tick a second change can
// leave every time as it was. Otherwise the section is found in the file afresh. Callers
// serialise their calls.
//
// After our own replace the change time lies in the current tick, so the rule above would
// read the whole file again at once. Instead what the replace wrote is kept on a proof
// taken at each call: the same stamp, the file the replace put in place (device, inode:
// another program's replace renames a new one in), and the section's bytes read back where
// we wrote them, with the line break before them and the header after them. It misses only
// an in-place rewrite that leaves the stamp as it was (of the same size, within that tick)
// and changes bytes outside the section that tell where it is found (a header of its name
// put before it) or how lines we add break (the file's first line break); such bytes are
// the other program's, and a later write copies them as they are. The proof holds until
// the thread's next look for work (written()'s caller ends it with expireWritten()), when
// the section is read afresh, which sees such a rewrite too.
#pragma once

#include <sys/stat.h>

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
// After `file` was written with the section current() gave in its place; `placed` is the
// file the replace put there (its device and inode count).
void written(const std::filesystem::path& file, const struct stat& placed);
// What written() kept is taken on its proof no longer: the section is read afresh now.
void expireWritten();
// What was kept no longer stands for the file (a write of it failed): the next call reads.
void forget();

// The memory what is kept holds (the section's document), for tests.
std::size_t footprint();

}  // namespace rd::profile::cache
