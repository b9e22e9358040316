/*
 * Reads a CUE sheet into a track list and serves raw sectors from the BIN it names. Loading
 * measures the BIN once to find the lead-out, and the lookups and reads then check their sectors
 * against it. No file stays open between calls: each read opens the BIN again by its stored path.
 */
#include "disc.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace cdromemu {
namespace {

// The emulator's own files go straight to the kernel, past the functions it stands in for.
int openFile(const std::string& path) { return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC)); }

}  // namespace

std::optional<Disc> Disc::load(const std::string& cue) {
  std::ifstream in(cue);
  if (!in) return std::nullopt;
  Disc disc;
  // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the folder is empty and
  // the BIN's name is taken as it stands.
  std::string dir = cue.substr(0, cue.find_last_of('/') + 1);
  std::string line;
  bool audio = true;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "FILE") {
      std::size_t open = line.find('"'), close = line.rfind('"');
      // A single quote mark makes open and close equal, which is refused as well.
      if (open == std::string::npos || close <= open) return std::nullopt;
      std::string name = line.substr(open + 1, close - open - 1);
      disc.bin_ = name[0] == '/' ? name : dir + name;
    } else if (word == "TRACK") {
      int number = 0;
      std::string type;
      words >> number >> type;
      audio = type == "AUDIO";
      // The start stays -1 until an INDEX 01 line sets it, so a track without one fails the range
      // check at the end.
      disc.tracks_.push_back(DiscTrack{number, -1, audio});
    } else if (word == "INDEX") {
      int index = -1;
      unsigned m = 0, s = 0, f = 0;
      std::string at;
      words >> index >> at;
      // Only index 1 counts as the start; a pregap's INDEX 00 is passed over. With 75 frames to
      // the second, 00:02:10 becomes 2 * 75 + 10 = 160.
      if (index == 1 && !disc.tracks_.empty() && std::sscanf(at.c_str(), "%u:%u:%u", &m, &s, &f) == 3)
        disc.tracks_.back().lba = static_cast<std::int32_t>((m * 60 + s) * 75 + f);
    }
  }
  int fd = openFile(disc.bin_);
  if (fd < 0 || disc.tracks_.empty()) {
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  off_t size = ::lseek(fd, 0, SEEK_END);
  ::close(fd);
  // The division drops an incomplete last sector.
  disc.leadOut_ = static_cast<std::int32_t>(size / kSectorBytes);
  for (const DiscTrack& t : disc.tracks_)
    if (t.lba < 0 || t.lba >= disc.leadOut_) return std::nullopt;
  return disc;
}

// The last track starting at or before the sector wins, which relies on the sheet listing its
// tracks in rising order.
const DiscTrack* Disc::trackAt(std::int32_t lba) const {
  if (lba < 0 || lba >= leadOut_) return nullptr;
  const DiscTrack* found = nullptr;
  for (const DiscTrack& t : tracks_)
    if (t.lba <= lba) found = &t;
  return found;
}

bool Disc::hasAudio() const {
  for (const DiscTrack& t : tracks_)
    if (t.audio) return true;
  return false;
}

bool Disc::hasData() const {
  for (const DiscTrack& t : tracks_)
    if (!t.audio) return true;
  return false;
}

// The caller's buffer must hold count * 2352 bytes. A short read counts as a failure.
bool Disc::read(std::int32_t lba, int count, std::uint8_t* out) const {
  if (lba < 0 || count < 0 || lba + count > leadOut_) return false;
  int fd = openFile(bin_);
  if (fd < 0) return false;
  auto bytes = static_cast<ssize_t>(count) * kSectorBytes;
  ssize_t got = ::pread(fd, out, static_cast<std::size_t>(bytes), static_cast<off_t>(lba) * kSectorBytes);
  ::close(fd);
  return got == bytes;
}

}  // namespace cdromemu
