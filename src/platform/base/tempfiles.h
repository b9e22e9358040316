// Temporary files that say whose they are: the host and the process id are in the name, and
// the writer holds an flock on the file while it lives. A process id says nothing across
// PID namespaces (a container sharing the home folder), a lock does: a later process takes
// a file as left by a killed writer only when nobody holds its lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rd::tempfiles {

// This machine's name, as it goes into the names below (no '/').
std::string hostName();

// "<stem>.<host>.<pid>.<tag><suffix>"; `tag` tells apart the files of one process.
std::string ownName(std::string_view stem, std::string_view tag, std::string_view suffix);

// A new file, locked for as long as this object holds it.
class Created {
 public:
  Created() = default;
  Created(Created&& other) noexcept { *this = std::move(other); }
  Created& operator=(Created&& other) noexcept;
  ~Created() { letGo(); }

  int fd = -1;  // open for writing, the caller's to close; -1 with `error` set
  int error = 0;
  std::filesystem::path path;

  // After the file was renamed or removed: sweepers may take what stands under its name.
  void letGo();

 private:
  friend Created create(const std::filesystem::path&, std::string_view, std::string_view, unsigned);
  int hold_ = -1;  // a second descriptor of the locked file, so that fd can close first
};

// A new file of such a name in `dir`, made with `mode` (less the umask).
Created create(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix,
               unsigned mode = 0600);

// Removes the files in `dir` named like ownName(stem, ..., suffix) on this host that no
// writer holds: unlocked and unchanged for a minute (the moment between a file's creation
// and its lock), or, where the lock cannot be asked, unchanged for an hour. Files of other
// hosts (a shared home, whose locks may not reach us) stay.
void removeOrphans(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix);

}  // namespace rd::tempfiles
