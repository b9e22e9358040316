#include "platform/profile/cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/profile/filestore.h"

namespace fs = std::filesystem;

namespace rd::profile::cache {
namespace {

// Room for the edits of a write without moving the whole file in memory.
constexpr std::size_t kEditSlack = 64 * 1024;

struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool operator==(const Stamp& a, const Stamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
         a.changed == b.changed;
}

Stamp stampOf(const struct stat& st) { return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

std::int64_t nanos(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// Whether every later write must stamp another modification time than `modified`, seen
// from `now` (taken before the file was looked at). File systems stamp with the kernel's
// coarse clock, cut to their own granularity: whole seconds (two on FAT) show as times
// without nanoseconds.
bool settled(const timespec& modified, const timespec& now) {
  timespec tick{};
  clock_getres(CLOCK_REALTIME_COARSE, &tick);
  std::int64_t granularity = modified.tv_nsec == 0 ? 2000000000 : 1;
  return nanos(now) - nanos(tick) >= nanos(modified) + granularity;
}

// 0 when the file holds exactly `bytes`, 1 when it holds something else, or an errno.
int compare(const fs::path& file, std::string_view bytes) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char chunk[65536];
  std::size_t at = 0;
  int result = 0;
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = errno;
      break;
    }
    auto got = static_cast<std::size_t>(n);
    if (n == 0 || got > bytes.size() - at || std::memcmp(chunk, bytes.data() + at, got) != 0) {
      result = n == 0 && at == bytes.size() ? 0 : 1;
      break;
    }
    at += got;
  }
  ::close(fd);
  return result;
}

struct Entry {
  fs::path file;
  Stamp stamp;
  bool settled = false;
  Document doc;
};

std::optional<Entry> last;
Document empty;

}  // namespace

int current(const fs::path& file, Document*& doc) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    int error = errno;
    last.reset();
    empty = Document();
    doc = &empty;
    return error;
  }
  Stamp stamp = stampOf(st);
  if (last && last->file == file && last->stamp == stamp) {
    int same = last->settled ? 0 : compare(file, last->doc.bytes());
    if (same == 0) {
      if (!last->settled) last->settled = settled(stamp.modified, now);
      doc = &last->doc;
      return 0;
    }
  }
  last.reset();  // before the new read: the old file's memory goes first
  std::string bytes;
  // The stamp is the one from before the read: a write meanwhile shows at the next call.
  if (int error = store::readFile(file, bytes, kEditSlack)) {
    empty = Document();
    doc = &empty;
    return error;
  }
  last.emplace(Entry{file, stamp, settled(stamp.modified, now), Document::parse(std::move(bytes))});
  doc = &last->doc;
  return 0;
}

void written(const fs::path& file) {
  struct stat st {};
  if (!last || last->file != file || ::stat(file.c_str(), &st) != 0) {
    last.reset();
    return;
  }
  last->stamp = stampOf(st);
  last->settled = false;  // just written: within the tick, whatever the clock says
}

void forget() { last.reset(); }

}  // namespace rd::profile::cache
