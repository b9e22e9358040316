// One section of an INI file found without holding the file: it is read in pieces of
// 64 KB, and only a line whose first visible character is a bracket is looked at (memchr
// finds the brackets); the section's own bytes are read once it is found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rd::profile::scan {

struct Found {
  bool found = false;
  std::uint64_t offset = 0;  // where its header line starts (not found: the file's size)
  std::uint64_t length = 0;  // up to the next header line, or the end of the file
  std::string bytes;         // those bytes, the header line first
  std::string newline = "\r\n";  // the file's first line break; CRLF when it has none
  bool endsWithBreak = true;  // the file's last byte is a line feed (or it is empty)
  std::uint64_t size = 0;     // the file's size as read
};

// The first section named `name` (without letter case) in the file open at `fd`, read from
// its start: 0, or the errno of the read (EISDIR: a directory).
int section(int fd, std::string_view name, Found& out);
// The same for several names in one reading, `out[i]` for `names[i]`.
int sections(int fd, const std::vector<std::string>& names, std::vector<Found>& out);

// `length` bytes of the file open at `fd` from `offset` into `out`, fewer where it ends
// first: 0, or the errno of the read.
int readAt(int fd, std::uint64_t offset, std::uint64_t length, std::string& out);

// Whether `bytes` begin with a section header line (blanks, then a bracket and its ']' on
// that line), as the scan takes one.
bool startsHeader(std::string_view bytes);

// Each section name where it first stands, in file order (not the empty name).
int sectionNames(int fd, std::vector<std::string>& names);

}  // namespace rd::profile::scan
