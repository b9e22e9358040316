/*
 * Fills a Stamp from the clock and one stat in look(), compares two of them in same(), and lets
 * settled() tell whether a look came late enough after the file's last change for that comparison
 * to be relied on.
 */
#include "platform/base/filestamp.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace rd::filestamp {
namespace {

std::atomic<StatFunction> statFunction{nullptr};

std::int64_t nanos(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool Stamp::settled() const {
  timespec tick{};
  clock_getres(CLOCK_REALTIME_COARSE, &tick);
  // Whole seconds (two on FAT) show as times without nanoseconds.
  std::int64_t granularity = changed.tv_nsec == 0 ? 2000000000 : 1;
  // With a 4 ms tick and a change time of exactly 100 s, a look at 102.003 s is not settled, one
  // at 102.004 s is.
  return nanos(seen) - nanos(tick) >= nanos(changed) + granularity;
}

bool same(const Stamp& a, const Stamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
         a.changed == b.changed;
}

int look(const std::filesystem::path& path, Stamp& out) {
  out = Stamp{};
  // Read before the stat, so that a change falling between the two leaves the stamp unsettled.
  clock_gettime(CLOCK_REALTIME, &out.seen);
  struct stat st {};
  StatFunction function = statFunction.load();
  if ((function ? function(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) return errno;
  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.size = st.st_size;
  out.modified = st.st_mtim;
  out.changed = st.st_ctim;
  return 0;
}

void setStatFunction(StatFunction function) { statFunction.store(function); }

}  // namespace rd::filestamp
