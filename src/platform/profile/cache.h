// The last profile file read, kept parsed from one call to the next, as Windows keeps it.
// A call looks at the file (one stat: its device, inode, size, modification and change
// times) and uses what it kept only when none of them changed and the change time lay
// before the file system's last tick at the look before: a program can set the
// modification time back, never the change time, and within one tick a second change can
// leave every time as it was. Otherwise the file is read afresh. Callers serialise their
// calls.
#pragma once

#include <filesystem>

#include "platform/profile/document.h"

namespace rd::profile::cache {

// The document of `file` as the file is now, in `doc` (valid until the next call here): 0,
// or the errno of the read, with an empty document (ENOENT: there is no such file).
// `reread`, when given, tells whether the file was read now rather than kept.
int current(const std::filesystem::path& file, Document*& doc, bool* reread = nullptr);
// After the document that current() gave was written to `file`: it is what the file holds.
void written(const std::filesystem::path& file);
// The document no longer stands for the file (a write of it failed): the next call reads.
void forget();

}  // namespace rd::profile::cache
