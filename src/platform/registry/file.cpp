#include "platform/registry/file.h"

#include "platform/base/environment.h"
#include "platform/base/regularfile.h"
#include "platform/base/tempfiles.h"
#include "platform/kernel/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace rd::registry {
namespace {

std::string describe(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a failure, so the loop cannot spin forever.
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes the directory entry, so that the rename itself lasts through a crash. Errors are ignored
// because the new file is already in place.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A symbolic link is followed, so that the file it names is replaced, not the link.
fs::path target(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace

fs::path registryFile() {
  if (const std::string& v = rd::environment().registry; !v.empty()) return fs::path(v);
  return rd::paths::configDir() / "registry.reg";
}

int lockTurn(const fs::path& path, FileLock& lock) {
  fs::path file = target(path);
  std::error_code ec;
  // Nothing is written there, so no lock file is made beside it either.
  if (fs::is_directory(file, ec)) return EISDIR;
  return lock.lockBeside(file, 0600);
}

ReadStatus readFile(const fs::path& path, std::string& text, std::string& error) {
  text.clear();
  int fd = rd::files::openRegular(path);  // a FIFO there would hold the program
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    error = "cannot open: " + rd::files::describe(errno);
    return ReadStatus::Failed;
  }
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = describe("cannot read", errno);
      ::close(fd);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadStatus::Ok;
}

bool replaceFile(const fs::path& path, std::string_view text, std::string& error) {
  fs::path file = target(path);
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);

  mode_t mode = 0600;
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "it is a directory";
      return false;
    }
    // The rename would succeed in a writable directory; a read-only file still says no,
    // to root as well: no write bit is the read-only attribute.
    if ((st.st_mode & 0222) == 0) {
      error = describe("not writable", EACCES);
      return false;
    }
    if (::access(file.c_str(), W_OK) != 0) {
      error = describe("not writable", errno);
      return false;
    }
    mode = st.st_mode & 07777;
  }

  // The leftovers of writers killed before their rename go first.
  std::string stem = "." + file.filename().string();
  rd::tempfiles::removeOrphans(dir, stem, ".tmp");
  rd::tempfiles::Created made = rd::tempfiles::create(dir, stem, ".tmp");
  if (made.fd < 0) {
    error = describe("cannot create a temporary file", made.error);
    return false;
  }
  std::string temp = made.path.string();
  int fd = made.fd;  // `made` keeps the file locked until after the rename
  bool ok = writeAll(fd, text);
  if (!ok) error = describe("cannot write", errno);
  if (ok && ::fchmod(fd, mode) != 0) ok = false, error = describe("cannot set the mode", errno);
  if (ok && ::fsync(fd) != 0) ok = false, error = describe("cannot flush", errno);
  if (::close(fd) != 0 && ok) ok = false, error = describe("cannot close", errno);
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) ok = false, error = describe("cannot rename", errno);
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectory(dir);
  return true;
}

}  // namespace rd::registry
