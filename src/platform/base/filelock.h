// Turns between processes that replace one file by a rename: an flock on a file beside it,
// ".<name>.lock". A lock on the file itself would not do, as the rename puts that inode
// away while a second writer waits on it. The lock file stays: were it removed, two
// writers could each hold a lock on a file of that name.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace rd {

class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { release(); }

  // Waits for the lock beside `file` (its folder created when missing; a new lock file
  // gets `mode` less the umask). 0, or the errno that stopped it: ETIMEDOUT after some
  // seconds while another process keeps it.
  int lockBeside(const std::filesystem::path& file, mode_t mode);
  void release();

 private:
  int fd_ = -1;
};

}  // namespace rd
