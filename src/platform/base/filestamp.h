// What tells, without reading it, whether a file changed since it was looked at: which
// file it is (device, inode), its size and its times. A program can set the modification
// time back at will; only the kernel sets the change time, at every change, from its
// coarse clock cut to the file system's granularity. So a change shows in the stamp once
// the change time lies in an earlier tick than the look, and only then.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <filesystem>

namespace rd::filestamp {

struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  timespec seen{};  // the clock just before the look; not part of the comparison

  // Whether a change made after the look can leave the stamp as it is: the change time
  // lies within the last tick of the file system's clock as it was at the look.
  bool settled() const;
};

// The same file with the same size and times.
bool same(const Stamp& a, const Stamp& b);

// The stamp of the file at `path`, links followed: 0, or the errno of stat.
int look(const std::filesystem::path& path, Stamp& out);

// How look() reaches the file system; tests play one with coarse times. nullptr: stat(2).
using StatFunction = int (*)(const char* path, struct stat* out);
void setStatFunction(StatFunction function);

}  // namespace rd::filestamp
