#include "log.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "drive.h"
#include "drives.h"

namespace cdromemu {

void log(const Drive& drive, const std::string& line) {
  int saved = errno;  // the request's own result stays as it was
  struct Restore {
    int& value;
    int was;
    ~Restore() { value = was; }
  } restore{errno, saved};
  const std::string& file = logPath();
  if (file.empty()) return;
  int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (fd < 0) return;
  std::string text = drive.path() + " " + line + "\n";
  // One write per line: lines of several threads and processes do not mix.
  ssize_t written = syscall(SYS_write, fd, text.data(), text.size());
  (void)written;
  syscall(SYS_close, fd);
}

}  // namespace cdromemu
