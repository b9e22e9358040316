// Small disc images for the tests, written as the real tools write them: a CUE sheet (or a
// cdrdao TOC file) over one BIN of raw 2352-byte sectors. Every audio sample differs from
// its neighbours, so a range that is off by one sector, or a swapped byte, shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mci/drive.h"

namespace cdiotest {

struct TrackLayout {
  std::uint32_t sectors = 0;  // from its INDEX 01 to the next track's
  bool audio = true;          // false: a Mode 1 data track
};

struct DiscLayout {
  std::vector<TrackLayout> tracks;
  std::uint32_t firstIndex = 0;  // sectors of the BIN before track 1's INDEX 01
  enum class Sheet { Cue, CdrdaoToc } sheet = Sheet::Cue;
  bool motorola = false;  // a CUE FILE of type MOTOROLA: samples high byte first
};

struct Image {
  std::filesystem::path sheet;
  std::filesystem::path bin;
  // The BIN's bytes for the absolute frames [from, to): sector (LBA) 0 is frame 150.
  std::vector<std::uint8_t> bytes(rd::mci::Frame from, rd::mci::Frame to) const;
};

// Writes `name`.cue (or .toc) and `name`.bin into `dir`.
Image writeImage(const std::filesystem::path& dir, const std::string& name, const DiscLayout& layout);

// A fresh directory under /tmp, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string readText(const std::filesystem::path& file);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
void writeText(const std::filesystem::path& file, const std::string& text);

// The samples of a WAV file the WAV sink wrote, after checking its header; fails the test
// (and returns nothing) when the header does not describe the file.
std::vector<std::uint8_t> wavData(const std::filesystem::path& file);

}  // namespace cdiotest
