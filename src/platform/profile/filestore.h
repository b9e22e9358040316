// Reads and crash-safe replacement for the profile files.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/api/types.h"
#include "platform/base/filelock.h"

namespace rd::profile::store {

// The file's bytes into `out`, with room for `slack` more bytes set aside; 0, or the errno
// that stopped it (ENOENT: no such file, EISDIR: a directory stands there).
int readFile(const std::filesystem::path& file, std::string& out, std::size_t slack = 0);

// 0 when a write of `file` (links followed) could go through as far as can be told now, or
// the errno that refuses it: a directory, a read-only file, a folder that takes no file.
int refusal(const std::filesystem::path& file);

// Takes this process's turn at `file` among all that write it (links followed): 0, or the
// errno that stops it, also when the file cannot be written at all (a directory, read-only).
// A read, the edit and replaceFile() in one turn lose no other writer's change.
int lockTurn(const std::filesystem::path& file, FileLock& lock);

// Makes `contents` the file's contents: the directory is created when missing, the bytes
// go to a temporary file beside it, reach the disk, and a rename puts them in place, with
// the old file's permission bits. A symbolic link is followed, so the link stays. 0, or
// the errno of the step that failed; the old file is then untouched and no temporary is
// left behind.
int replaceFile(const std::filesystem::path& file, std::string_view contents);
// The same, the contents written by `produce` to the temporary file's descriptor it is
// given: 0, or the errno that stopped it. `placed`, when given, receives the stat of the
// file put in place, as it was on the disk just before the rename.
using Producer = std::function<int(int fd)>;
int replaceFile(const std::filesystem::path& file, const Producer& produce, struct stat* placed = nullptr);

// `bytes` to `fd`: 0, or the errno of the write.
int writeAll(int fd, std::string_view bytes);
// The bytes [from, to) of the file open at `in` appended to `out`, without holding them
// (the kernel copies them where it can): 0, or the errno; EIO when `in` ends before `to`.
int copyRange(int in, std::uint64_t from, std::uint64_t to, int out);

// The Win32 error a caller sees for an errno of the functions above.
DWORD win32Error(int error);

}  // namespace rd::profile::store
