// The writes of one burst (CD Info's OK makes three), applied to the kept document at once
// and put on the disk together, in one replace of the file: when the thread is idle (the
// message loop's next look for work), before any read of a profile file, before a write to
// another file, at the flush call and at the process's end. A crash before then loses that
// burst, never the file. A file that another program changed meanwhile is read again under
// the lock and the burst applied to what it holds.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace rd::profile::burst {

// One call of the profile functions at a time inside the process: they share the kept file.
std::mutex& callMutex();

// No key: the section goes; a key without a value: the key goes.
struct Edit {
  std::string section;
  std::optional<std::string> key;
  std::optional<std::string> value;
};

// Callers hold callMutex(). Applies `edit` to `file` as it is now with the burst so far:
// 0, or the errno that refuses it (nothing of it is kept), also for what no later
// replace could write (a directory, a read-only file or folder).
int write(const std::filesystem::path& file, Edit edit);

// Callers hold callMutex(). Puts the burst on the disk: 0, or the errno of the step that
// failed; the burst is then dropped and said so on standard error.
int flush();

}  // namespace rd::profile::burst
