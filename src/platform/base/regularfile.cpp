/*
 * Opens a path, turns away by its descriptor whatever is not a regular file, and reads the rest in
 * chunks up to a limit; readRegular() gets its descriptor from openRegular() and hands that
 * function's errno on as its result.
 */
#include "platform/base/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rd::files {

int openRegular(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
  if (error) {
    ::close(fd);
    // Set after close(), which may overwrite errno.
    errno = error;
    return -1;
  }
  ::fcntl(fd, F_SETFL, 0);  // reads of a regular file never wait anyway
  return fd;
}

int readRegular(const std::filesystem::path& path, std::string& out, std::uint64_t maxBytes) {
  out.clear();
  int fd = openRegular(path);
  if (fd < 0) return errno;
  int error = 0;
  char chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      break;
    }
    // Tested before the append, so `out` never outgrows `maxBytes`: a file of exactly that length
    // passes, one byte more gives EFBIG.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = EFBIG;
      break;
    }
    out.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A failure midway leaves no partial content with the caller.
  if (error) out.clear();
  return error;
}

std::string describe(int error) {
  if (error == EINVAL) return "it is a FIFO or a device, not a file";
  if (error == EISDIR) return "it is a folder, not a file";
  if (error == EFBIG) return "it is far too long";
  return std::strerror(error);
}

}  // namespace rd::files
