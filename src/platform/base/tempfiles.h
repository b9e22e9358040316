// Temporary files that say whose they are: the host and the process id are in the name,
// so that a later process can tell the leftovers of a killed one from files in use.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rd::tempfiles {

// This machine's name, as it goes into the names below (no '/').
std::string hostName();

// "<stem>.<host>.<pid>.<tag><suffix>"; `tag` tells apart the files of one process.
std::string ownName(std::string_view stem, std::string_view tag, std::string_view suffix);

struct Created {
  int fd = -1;  // open for writing; -1 with `error` set
  int error = 0;
  std::filesystem::path path;
};
// A new file of such a name in `dir`, made with `mode` (less the umask).
Created create(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix,
               unsigned mode = 0600);

// Removes the files in `dir` named like ownName(stem, ..., suffix) by a process of this
// host that no longer runs. Files of other hosts (a shared home) and of live processes stay.
void removeOrphans(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix);

}  // namespace rd::tempfiles
