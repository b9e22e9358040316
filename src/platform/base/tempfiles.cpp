#include "platform/base/tempfiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace rd::tempfiles {
namespace {

// A writer locks its file right after making it; a file younger than this may be one that
// is not locked yet.
constexpr time_t kUnlockedGraceSeconds = 60;
// Where no lock can be asked (a file we may not open, a file system without flock), only an
// age far beyond any write says that the writer is gone.
constexpr time_t kUnaskableAgeSeconds = 3600;

time_t ageOf(const struct stat& st) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - st.st_mtim.tv_sec;
}

// Removes `file` when no writer holds it.
void removeIfAbandoned(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ageOf(st) >= kUnaskableAgeSeconds)
      ::unlink(file.c_str());
    return;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  bool remove = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // The name may have been taken by a new file since we opened it; that one is not ours to judge.
    struct stat now {};
    remove = ageOf(st) >= kUnlockedGraceSeconds && ::lstat(file.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
             now.st_ino == st.st_ino;
  } else if (errno != EWOULDBLOCK && errno != EINTR) {
    remove = ageOf(st) >= kUnaskableAgeSeconds;
  }
  if (remove) ::unlink(file.c_str());
  ::close(fd);
}

}  // namespace

std::string hostName() {
  // The last byte is never filled, so even a truncated name ends in a zero.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || !*name) return "localhost";
  std::string host(name);
  for (char& c : host)
    if (c == '/') c = '_';
  return host;
}

std::string ownName(std::string_view stem, std::string_view tag, std::string_view suffix) {
  std::string name(stem);
  name += '.';
  name += hostName();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += tag;
  name += suffix;
  return name;
}

Created& Created::operator=(Created&& other) noexcept {
  if (this != &other) {
    letGo();
    fd = other.fd;
    error = other.error;
    path = std::move(other.path);
    hold_ = other.hold_;
    other.fd = -1;
    other.hold_ = -1;
  }
  return *this;
}

void Created::letGo() {
  if (hold_ >= 0) ::close(hold_);
  hold_ = -1;
}

Created create(const fs::path& dir, std::string_view stem, std::string_view suffix, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  Created out;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tag = std::to_string(salt % 100000) + "-" + std::to_string(counter++);
    out.path = dir / ownName(stem, tag, suffix);
    out.fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (out.fd >= 0) {
      // A sweeper may hold the lock for a moment while it looks; it leaves a new file alone.
      while (::flock(out.fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      out.hold_ = ::fcntl(out.fd, F_DUPFD_CLOEXEC, 0);
      return out;
    }
    if (errno != EEXIST) {
      out.error = errno;
      break;
    }
  }
  if (!out.error) out.error = EEXIST;
  out.path.clear();
  return out;
}

void removeOrphans(const fs::path& dir, std::string_view stem, std::string_view suffix) {
  std::string prefix = std::string(stem) + "." + hostName() + ".";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    removeIfAbandoned(it->path());
  }
}

}  // namespace rd::tempfiles
