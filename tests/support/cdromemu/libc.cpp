// The C library's entry points that reach a device node, stood in for when the path or the
// descriptor is an emulated drive's, and handed on to the C library otherwise. Loaded with
// LD_PRELOAD, they come before libc's for libcdio, cdparanoia and the program alike.
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <glob.h>
#include <limits.h>
#include <linux/stat.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "drives.h"
#include "ioctls.h"
#include "log.h"

using namespace cdromemu;

namespace {

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
// Declares a local `real` with the type of the named function. It is static, so the lookup happens
// at the first call that gets this far and is kept for later ones.
#define REAL(name) static auto real = next<decltype(&name)>(#name)

constexpr int kCdromMajor = 11;  // the sr driver's

// A CD drive's node as the kernel shows it: brw-rw---- root:cdrom.
template <typename Stat>
void fillStat(const Drive& drive, Stat* st) {
  std::memset(st, 0, sizeof *st);
  st->st_mode = S_IFBLK | 0660;
  st->st_rdev = makedev(kCdromMajor, static_cast<unsigned>(drive.minor()));
  st->st_dev = makedev(0, 5);
  // Programs tell files apart by st_dev and st_ino. All drives share the device 0:5, so the inode
  // has to differ: minor 0 gives 1000, minor 1 gives 1001.
  st->st_ino = 1000 + static_cast<unsigned>(drive.minor());
  st->st_nlink = 1;
  st->st_gid = 24;
  st->st_blksize = 2048;
}

// A stat of a drive's path: answered, or the error when the device has vanished.
template <typename Stat>
bool statDrive(const char* path, Stat* st, int& result) {
  std::lock_guard lock(mutex());
  Drive* drive = driveAt(path);
  // The return value says whose path it is, not whether the stat succeeded. On false the caller
  // goes on to libc, and st and result are untouched.
  if (!drive) return false;
  if (drive->gone()) {
    // A vanished drive still returns true: its path must fail here and not be looked up in the
    // real /dev.
    errno = ENOENT;
    result = -1;
  } else {
    fillStat(*drive, st);
    result = 0;
  }
  return true;
}

// A drive's descriptor is really open on /dev/null, so libc would describe that character device
// instead. Whether the drive is gone is not asked: a descriptor opened earlier goes on answering.
template <typename Stat>
bool fstatDrive(int fd, Stat* st) {
  std::lock_guard lock(mutex());
  Drive* drive = driveOf(fd);
  if (!drive) return false;
  fillStat(*drive, st);
  return true;
}

// An open of a drive: a descriptor of its own (on /dev/null), or the error of a drive that
// is gone or closed to this user.
bool openDrive(const char* path, int flags, int& fd) {
  // True means that the open is answered, with a descriptor or with -1 in fd and errno set; false
  // leaves the path to libc. The lock is held to the end so that the drive's state, the new
  // descriptor and its table entry belong together.
  std::lock_guard lock(mutex());
  Drive* drive = driveAt(path);
  if (!drive) return false;
  std::string how = (flags & O_ACCMODE) == O_RDONLY ? "read" : "write";
  if (flags & O_NONBLOCK) how += " nonblock";
  if (drive->gone() || drive->denied()) {
    // A drive both gone and denied reports ENOENT. errno can be set before the log line because
    // log restores it.
    errno = drive->gone() ? ENOENT : EACCES;
    log(*drive, "open " + how + " refused=" + (drive->gone() ? "ENOENT" : "EACCES"));
    fd = -1;
    return true;
  }
  // Without O_NONBLOCK the kernel closes an open tray, then refuses a drive without a disc.
  if (!(flags & O_NONBLOCK) && drive->trayOpen()) {
    drive->closeTray();
    log(*drive, "tray close auto");
  }
  if (!(flags & O_NONBLOCK) && !drive->disc()) {
    errno = ENOMEDIUM;
    log(*drive, "open " + how + " refused=ENOMEDIUM");
    fd = -1;
    return true;
  }
  // A descriptor from the kernel has a number that no other open file of the process uses. The raw
  // call goes past the open below. Of the caller's flags only O_CLOEXEC matters here, since reads,
  // seeks and ioctls on the descriptor are answered from the drive table.
  fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, "/dev/null", O_RDONLY | (flags & O_CLOEXEC)));
  if (fd >= 0) {
    opened(fd, *drive);
    log(*drive, "open " + how);
  }
  return true;
}

int modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, int) : 0; }

}  // namespace

extern "C" {

// Variable arguments cannot be handed on as they came, so modeOf takes the mode out and libc's
// open gets it as a plain argument. An emulated drive makes no use of it.
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int mode = modeOf(flags, args);
  va_end(args);
  int fd = -1;
  if (openDrive(path, flags, fd)) return fd;
  REAL(open);
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int mode = modeOf(flags, args);
  va_end(args);
  int fd = -1;
  if (openDrive(path, flags, fd)) return fd;
  REAL(open64);
  return real(path, flags, mode);
}

int __open_2(const char* path, int flags) {
  int fd = -1;
  if (openDrive(path, flags, fd)) return fd;
  REAL(__open_2);
  return real(path, flags);
}

int __open64_2(const char* path, int flags) {
  int fd = -1;
  if (openDrive(path, flags, fd)) return fd;
  REAL(__open64_2);
  return real(path, flags);
}

// dir plays no part for a drive: driveAt accepts only paths that begin with "/dev/", and those are
// absolute. A relative path goes to libc together with dir.
int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int mode = modeOf(flags, args);
  va_end(args);
  int fd = -1;
  if (openDrive(path, flags, fd)) return fd;
  REAL(openat);
  return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int mode = modeOf(flags, args);
  va_end(args);
  int fd = -1;
  if (openDrive(path, flags, fd)) return fd;
  REAL(openat64);
  return real(dir, path, flags, mode);
}

int close(int fd) {
  {
    std::lock_guard lock(mutex());
    if (Drive* drive = driveOf(fd)) {
      log(*drive, "close fd");
      // The entry must go before the real close. Once the kernel has freed the number, another
      // thread's open may receive it, and erasing it then would drop the new descriptor's entry.
      closed(fd);
    }
  }
  // Reached for a drive's descriptor too, because the /dev/null underneath has to be closed.
  REAL(close);
  return real(fd);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  // The third argument may be a pointer or a number. It travels as a pointer, and driveIoctl turns
  // it back into a number where the request calls for one.
  void* arg = va_arg(args, void*);
  va_end(args);
  {
    std::lock_guard lock(mutex());
    // The lock stays held until driveIoctl returns, so the other threads' requests wait for this
    // one to finish.
    if (Drive* drive = driveOf(fd)) return driveIoctl(*drive, request, arg);
  }
  REAL(ioctl);
  return real(fd, request, arg);
}

// The device read as a file: the user data of data sectors, 2048 bytes each.
static ssize_t readDrive(Drive& drive, int fd, void* buffer, size_t size, off_t at) {
  // Through a descriptor a vanished drive is ENODEV, as in driveIoctl; the calls that take a path
  // say ENOENT.
  if (drive.gone()) {
    errno = ENODEV;
    return -1;
  }
  // Only whole sectors are served: offset 2048 with size 4096 reads lba 1, count 2, while offset
  // 1024 is EINVAL.
  if (at % 2048 != 0 || size % 2048 != 0) {
    errno = EINVAL;
    return -1;
  }
  log(drive, "read lba=" + std::to_string(at / 2048) + " count=" + std::to_string(size / 2048));
  Sense sense = drive.readData(static_cast<std::int32_t>(at / 2048), static_cast<int>(size / 2048),
                               static_cast<std::uint8_t*>(buffer));
  if (sense) {
    errno = EIO;
    return -1;
  }
  (void)fd;
  // There are no short counts: the caller gets the full size or -1.
  return static_cast<ssize_t>(size);
}

ssize_t read(int fd, void* buffer, size_t size) {
  {
    std::lock_guard lock(mutex());
    if (Drive* drive = driveOf(fd)) {
      off_t& at = offsetOf(fd);
      ssize_t got = readDrive(*drive, fd, buffer, size, at);
      // `at` refers to the stored offset itself. A failed read leaves it where it was, so trying
      // again reads the same sectors.
      if (got > 0) at += got;
      return got;
    }
  }
  REAL(read);
  return real(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t at) {
  {
    std::lock_guard lock(mutex());
    // The caller's offset is used and the stored one is not touched, so a pread between two reads
    // does not move them.
    if (Drive* drive = driveOf(fd)) return readDrive(*drive, fd, buffer, size, at);
  }
  REAL(pread);
  return real(fd, buffer, size, at);
}

ssize_t pread64(int fd, void* buffer, size_t size, off64_t at) {
  {
    std::lock_guard lock(mutex());
    if (Drive* drive = driveOf(fd)) return readDrive(*drive, fd, buffer, size, at);
  }
  REAL(pread64);
  return real(fd, buffer, size, at);
}

off_t lseek(int fd, off_t offset, int whence) noexcept {
  {
    std::lock_guard lock(mutex());
    if (Drive* drive = driveOf(fd)) {
      const Disc* disc = drive->disc();
      // SEEK_END counts from the lead-out, which is how a program learns the size: a lead-out at
      // 1000 ends at byte 2048000. Without a disc the end is 0.
      off_t end = disc ? static_cast<off_t>(disc->leadOut()) * 2048 : 0;
      off_t& at = offsetOf(fd);
      off_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? at + offset : end + offset;
      // Only a target before the start is refused. One inside a sector is stored, and the next
      // read from there fails with EINVAL.
      if (to < 0) {
        errno = EINVAL;
        return -1;
      }
      return at = to;
    }
  }
  REAL(lseek);
  return real(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence) noexcept { return lseek(fd, offset, whence); }

int stat(const char* path, struct stat* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  REAL(stat);
  return real(path, st);
}

int stat64(const char* path, struct stat64* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  REAL(stat64);
  return real(path, st);
}

// A drive's path is treated as no symbolic link, so lstat gives the same answer as stat.
int lstat(const char* path, struct stat* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  REAL(lstat);
  return real(path, st);
}

int lstat64(const char* path, struct stat64* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  REAL(lstat64);
  return real(path, st);
}

int fstat(int fd, struct stat* st) noexcept {
  if (fstatDrive(fd, st)) return 0;
  REAL(fstat);
  return real(fd, st);
}

int fstat64(int fd, struct stat64* st) noexcept {
  if (fstatDrive(fd, st)) return 0;
  REAL(fstat64);
  return real(fd, st);
}

int fstatat(int dir, const char* path, struct stat* st, int flags) noexcept {
  int result = 0;
  if (*path && statDrive(path, st, result)) return result;
  // An empty path with AT_EMPTY_PATH asks about dir itself, which is then the descriptor to look
  // up.
  if (!*path && (flags & AT_EMPTY_PATH) && fstatDrive(dir, st)) return 0;
  REAL(fstatat);
  return real(dir, path, st, flags);
}

int fstatat64(int dir, const char* path, struct stat64* st, int flags) noexcept {
  int result = 0;
  if (*path && statDrive(path, st, result)) return result;
  if (!*path && (flags & AT_EMPTY_PATH) && fstatDrive(dir, st)) return 0;
  REAL(fstatat64);
  return real(dir, path, st, flags);
}

// Programs built against a glibc before 2.33 call stat through these.
int __xstat(int version, const char* path, struct stat* st) noexcept {
  int result = 0;
  // version has no part in a drive's answer; it is only passed on to libc.
  if (statDrive(path, st, result)) return result;
  static auto real = next<int (*)(int, const char*, struct stat*)>("__xstat");
  return real(version, path, st);
}

int __xstat64(int version, const char* path, struct stat64* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  static auto real = next<int (*)(int, const char*, struct stat64*)>("__xstat64");
  return real(version, path, st);
}

int __lxstat(int version, const char* path, struct stat* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  static auto real = next<int (*)(int, const char*, struct stat*)>("__lxstat");
  return real(version, path, st);
}

int __lxstat64(int version, const char* path, struct stat64* st) noexcept {
  int result = 0;
  if (statDrive(path, st, result)) return result;
  static auto real = next<int (*)(int, const char*, struct stat64*)>("__lxstat64");
  return real(version, path, st);
}

int __fxstat(int version, int fd, struct stat* st) noexcept {
  if (fstatDrive(fd, st)) return 0;
  static auto real = next<int (*)(int, int, struct stat*)>("__fxstat");
  return real(version, fd, st);
}

int __fxstat64(int version, int fd, struct stat64* st) noexcept {
  if (fstatDrive(fd, st)) return 0;
  static auto real = next<int (*)(int, int, struct stat64*)>("__fxstat64");
  return real(version, fd, st);
}

int statx(int dir, const char* path, int flags, unsigned mask, struct statx* out) noexcept {
  struct stat st {};
  int result = 0;
  // The drive is described in a plain stat first, so that both calls agree, and then copied into
  // statx's own layout. As in fstatat, an empty path with AT_EMPTY_PATH means dir.
  bool ours = *path ? statDrive(path, &st, result)
                            : (flags & AT_EMPTY_PATH) && fstatDrive(dir, &st);
  if (!ours) {
    REAL(statx);
    return real(dir, path, flags, mask, out);
  }
  if (result != 0) return result;
  std::memset(out, 0, sizeof *out);
  // Callers may check this mask before they trust a field. The basic set is reported whatever the
  // caller asked for, and fields not set below, such as the times, are 0.
  out->stx_mask = STATX_BASIC_STATS;
  out->stx_mode = static_cast<std::uint16_t>(st.st_mode);
  out->stx_nlink = 1;
  out->stx_gid = st.st_gid;
  out->stx_ino = st.st_ino;
  out->stx_blksize = 2048;
  out->stx_rdev_major = major(st.st_rdev);
  out->stx_rdev_minor = minor(st.st_rdev);
  // Together with the major number left at 0, this is the 0:5 that fillStat gives.
  out->stx_dev_minor = 5;
  return 0;
}

int access(const char* path, int mode) noexcept {
  {
    std::lock_guard lock(mutex());
    if (Drive* drive = driveAt(path)) {
      // F_OK asks only whether the path exists, which a denied drive's does. Reading or writing is
      // then EACCES, and a vanished drive fails for every mode.
      if (drive->gone() || (drive->denied() && mode != F_OK)) {
        errno = drive->gone() ? ENOENT : EACCES;
        return -1;
      }
      return 0;
    }
  }
  REAL(access);
  return real(path, mode);
}

// A drive's path is its own real path: no link leads to it.
char* realpath(const char* path, char* resolved) noexcept {
  {
    std::lock_guard lock(mutex());
    if (Drive* drive = driveAt(path)) {
      if (drive->gone()) {
        errno = ENOENT;
        return nullptr;
      }
      // Without a buffer the caller expects allocated memory that it will free, which strdup
      // gives.
      if (!resolved) return strdup(path);
      // strncpy writes no terminator when the path fills the whole count, hence the explicit one
      // in the last place.
      std::strncpy(resolved, path, PATH_MAX - 1);
      resolved[PATH_MAX - 1] = 0;
      return resolved;
    }
  }
  REAL(realpath);
  return real(path, resolved);
}

// A search for device nodes finds the emulated drives too.
int glob(const char* pattern, int flags, int (*onError)(const char*, int), glob_t* found) noexcept {
  REAL(glob);
  // libc's search runs first and without the lock; the emulated paths are merged into its result
  // afterwards.
  int result = real(pattern, flags, onError, found);
  if (!pattern || std::strncmp(pattern, "/dev/", 5) != 0) return result;
  std::vector<std::string> extra;
  {
    std::lock_guard lock(mutex());
    // FNM_PATHNAME keeps a wildcard from matching a slash, as in glob itself: /dev/sr* finds
    // /dev/sr0 but not /dev/sr/0.
    for (const std::string& path : drivePaths())
      if (fnmatch(pattern, path.c_str(), FNM_PATHNAME) == 0 && !driveAt(path.c_str())->gone()) extra.push_back(path);
  }
  if (extra.empty()) return result;
  // When a drive matches, "no match" from libc turns into success; any other error is returned as
  // it is.
  if (result != 0 && result != GLOB_NOMATCH) return result;
  std::vector<std::string> all;
  if (result == 0)
    for (std::size_t i = 0; i < found->gl_pathc; ++i) all.push_back(found->gl_pathv[found->gl_offs + i]);
  // A real node with the same path as an emulated drive is listed once.
  for (const std::string& path : extra)
    if (std::find(all.begin(), all.end(), path) == all.end()) all.push_back(path);
  // The order is by bytes, so /dev/sr10 comes before /dev/sr2.
  std::sort(all.begin(), all.end());
  // Only now that the paths are copied into `all` may libc's list be released.
  if (result == 0) globfree(found);
  // One allocation for the vector, one per path: what globfree releases.
  found->gl_pathc = all.size();
  found->gl_offs = 0;
  // The extra slot, zeroed by calloc, is the null pointer that ends the list: three paths take
  // four slots.
  found->gl_pathv = static_cast<char**>(std::calloc(all.size() + 1, sizeof(char*)));
  for (std::size_t i = 0; i < all.size(); ++i) found->gl_pathv[i] = strdup(all[i].c_str());
  return 0;
}

}  // extern "C"
