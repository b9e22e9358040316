#include "platform/profile/filestore.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "platform/api/kernel.h"
#include "platform/base/regularfile.h"
#include "platform/base/tempfiles.h"

namespace fs = std::filesystem;

namespace rd::profile::store {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, for the error close can report after a write.
  int close() {
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Where the bytes really go: the end of a chain of symbolic links.
fs::path followLinks(fs::path file) {
  std::error_code ec;
  for (int hops = 0; hops < 16 && fs::is_symlink(fs::symlink_status(file, ec)); ++hops) {
    fs::path target = fs::read_symlink(file, ec);
    if (ec) break;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the file itself is already on the disk
  ::close(fd);
}

// 0 when the file exists and may be written (`old` then holds its stat), ENOENT when it
// does not exist, or the errno that refuses it.
int checkWritable(const fs::path& target, struct stat& old) {
  if (::stat(target.c_str(), &old) != 0) return errno;
  if (S_ISDIR(old.st_mode)) return EISDIR;
  // A file without a write bit is read-only, as the attribute is on Windows: root too is
  // refused, although the rename would go through.
  if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return EACCES;
  return 0;
}

int writeTemp(int fd, const Producer& produce, const struct stat* old, struct stat* placed) {
  if (old) {
    if (::fchmod(fd, old->st_mode & 07777) != 0) return errno;
    // Root keeps a user's file the user's.
    if (::geteuid() == 0 && (old->st_uid != 0 || old->st_gid != 0)) {
      [[maybe_unused]] int ignored = ::fchown(fd, old->st_uid, old->st_gid);
    }
  }
  if (int e = produce(fd)) return e;
  if (::fsync(fd) != 0) return errno;
  if (placed && ::fstat(fd, placed) != 0) return errno;
  return 0;
}

}  // namespace

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

namespace {

// The bytes [at, to) of `in` written to `out` out of a mapping of `in`, a window at a time
// (mapped page cache counts as our memory while it is mapped). On ext4 a large copy goes
// faster so than through copy_file_range, which moves the pages through a pipe. 0, or the
// errno; `mapped` false when a window could not be mapped (`at` is then where it begins).
int copyMapped(int in, std::uint64_t& at, std::uint64_t to, int out, bool& mapped) {
  constexpr std::uint64_t kWindow = 8u << 20;
  static const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  mapped = true;
  while (at < to) {
    std::uint64_t base = at / page * page;
    auto length = static_cast<std::size_t>(std::min(to, base + kWindow) - base);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, in, static_cast<off_t>(base));
    if (map == MAP_FAILED) {
      mapped = false;
      return errno;
    }
    auto offset = static_cast<std::size_t>(at - base);
    int e = writeAll(out, std::string_view(static_cast<const char*>(map) + offset, length - offset));
    ::munmap(map, length);
    // Pages past the end of a file cut short under us fault in the write.
    if (e) return e == EFAULT ? EIO : e;
    at = base + length;
  }
  return 0;
}

}  // namespace

int copyRange(int in, std::uint64_t from, std::uint64_t to, int out) {
  constexpr std::uint64_t kMapAbove = 1u << 20;
  if (to > from && to - from >= kMapAbove) {
    bool mapped = false;
    int e = copyMapped(in, from, to, out, mapped);
    if (mapped) return e;  // else the rest goes another way, from where the mapping stopped
  }
  auto at = static_cast<off_t>(from);
  bool kernelCopy = true;
  std::unique_ptr<char[]> piece;
  constexpr std::size_t kPiece = 64 * 1024;
  while (static_cast<std::uint64_t>(at) < to) {
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(to - static_cast<std::uint64_t>(at), 1u << 30));
    ssize_t n = -1;
    if (kernelCopy) {
      n = ::copy_file_range(in, &at, out, nullptr, want, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        kernelCopy = false;  // not between these two files: through a buffer of ours
        continue;
      }
    } else {
      if (!piece) piece.reset(new char[kPiece]);
      n = ::pread(in, piece.get(), std::min(want, kPiece), at);
      if (n > 0) {
        if (int e = writeAll(out, std::string_view(piece.get(), static_cast<std::size_t>(n)))) return e;
        at += n;
      }
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // the file got shorter under us
  }
  return 0;
}

int readFile(const fs::path& file, std::string& out, std::size_t slack) {
  out.clear();
  Fd fd(rd::files::openRegular(file));  // a FIFO there would hold the program
  if (fd.get() < 0) return errno;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size) + slack);
  char chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      out.clear();
      return e;
    }
    if (n == 0) return 0;
    out.append(chunk, static_cast<std::size_t>(n));
  }
}

int refusal(const fs::path& file) {
  fs::path target = followLinks(file);
  struct stat old {};
  if (int error = checkWritable(target, old); error && error != ENOENT) return error;
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // A folder still to be made is judged when it is made.
  if (::access(dir.c_str(), W_OK) != 0 && errno != ENOENT) return errno;
  return 0;
}

int lockTurn(const fs::path& file, FileLock& lock) {
  fs::path target = followLinks(file);
  struct stat old {};
  // What no write can change is refused before a lock file is made beside it.
  if (int error = checkWritable(target, old); error && error != ENOENT) return error;
  return lock.lockBeside(target, 0666);
}

int replaceFile(const fs::path& file, std::string_view contents) {
  return replaceFile(file, [contents](int fd) { return writeAll(fd, contents); });
}

int replaceFile(const fs::path& file, const Producer& produce, struct stat* placed) {
  fs::path target = followLinks(file);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.value();

  struct stat old {};
  int problem = checkWritable(target, old);
  if (problem && problem != ENOENT) return problem;
  bool exists = problem == 0;

  // A name of our own beside the file: the rename must not cross file systems. The
  // leftovers of writers killed before their rename go first.
  std::string stem = "." + target.filename().string();
  tempfiles::removeOrphans(dir, stem, ".tmp");
  tempfiles::Created made = tempfiles::create(dir, stem, ".tmp", 0666);
  if (made.fd < 0) return made.error;
  const fs::path& temp = made.path;
  int fd = made.fd;

  Fd handle(fd);  // `made` keeps the file locked until after the rename
  int error = writeTemp(fd, produce, exists ? &old : nullptr, placed);
  if (int closeError = handle.close(); !error) error = closeError;
  if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  syncDirectory(dir);
  return 0;
}

DWORD win32Error(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return ERROR_CANTWRITE;
    default: return ERROR_ACCESS_DENIED;  // EACCES, EPERM, EROFS, EISDIR, EBUSY...
  }
}

}  // namespace rd::profile::store
