#include "platform/base/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace rd {
namespace {

// Each turn is one read, edit and rename of a small file; a holder this long is stuck.
constexpr int kPatienceMs = 10000;
constexpr int kPollMs = 2;

}  // namespace

int FileLock::lockBeside(const fs::path& file, mode_t mode) {
  release();
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.value();
  fs::path name = dir / ("." + file.filename().string() + ".lock");
  // NFS takes an exclusive flock only on a file open for writing; elsewhere reading will do,
  // for a lock file another user made.
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(name.c_str(), O_RDWR | kFlags, mode);
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | kFlags, mode);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return EINVAL;
  }
  // Polled rather than waited for, so that a holder that never lets go cannot hang us.
  for (int waited = 0;; waited += kPollMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waited >= kPatienceMs) {
      int error = errno == EWOULDBLOCK ? ETIMEDOUT : errno;
      ::close(fd);
      return error;
    }
    timespec pause{0, kPollMs * 1000000L};
    ::nanosleep(&pause, nullptr);
  }
  fd_ = fd;
  return 0;
}

void FileLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  fd_ = -1;
}

}  // namespace rd
