/*
 * Writes the demo disc as a BIN of rendered songs, one after another, and a sheet that says where
 * each begins. ensureImage keeps files that already match the expected size and sheet text, and
 * otherwise writes both again. The sheet, the size and the samples all walk the songs in the same
 * order and rely on songSectors, so renderSong must return exactly that length or the later tracks
 * start in the wrong place.
 */
#include "platform/mci/drives/cdio/demo/demodisc.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/kernel/paths.h"
#include "platform/mci/drives/cdio/demo/songs.h"

namespace rd::mci::demo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCueName = "demo.cue";
// libcdio reads the data of a sheet from the BIN named like it.
constexpr const char* kBinName = "demo.bin";
// Raised whenever the music changes, so that an old image is written again.
constexpr int kVersion = 1;

// Minutes, seconds and sectors, at 75 sectors a second and 4500 a minute: 4580 becomes 01:01:05.
std::string msf(std::uint32_t sectors) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
  return text;
}

// The BIN is judged by its size alone. New samples of the same length are noticed only through the
// version number in the sheet's text.
bool upToDate(const fs::path& cue, const fs::path& bin) {
  std::error_code ec;
  if (fs::file_size(bin, ec) != binBytes() || ec) return false;
  std::ifstream in(cue, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text == cueSheet();
}

std::string failure(const fs::path& path, const std::string& what) {
  return "cannot write the demo disc " + path.string() + ": " + what;
}

}  // namespace

std::string cueSheet() {
  std::ostringstream out;
  out << "REM Rondisk demo disc, version " << kVersion << "\n";
  out << "PERFORMER \"Rondisk\"\nTITLE \"Demo Disc\"\n";
  out << "FILE \"" << kBinName << "\" BINARY\n";
  std::uint32_t at = 0;
  for (int i = 0; i < songCount(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", i + 1);
    out << "  TRACK " << number << " AUDIO\n";
    out << "    TITLE \"" << songTitle(i) << "\"\n";
    out << "    INDEX 01 " << msf(at) << "\n";
    // The next track starts where this one ends: after a first song of 1800 sectors it is at
    // 00:24:00.
    at += songSectors(i);
  }
  return out.str();
}

std::uint64_t binBytes() {
  std::uint64_t sectors = 0;
  for (int i = 0; i < songCount(); ++i) sectors += songSectors(i);
  // An audio sector holds 588 stereo frames of 4 bytes.
  return sectors * 2352;
}

std::optional<fs::path> ensureImage(const fs::path& dir, std::string& error) {
  fs::path cue = dir / kCueName, bin = dir / kBinName;
  if (upToDate(cue, bin)) return cue;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = failure(dir, ec.message());
    return std::nullopt;
  }
  // Written aside and renamed, the BIN first: a sheet never names a half-written BIN, and
  // two copies starting at once do not write into each other's files.
  std::string suffix = ".tmp" + std::to_string(::getpid());
  fs::path binTmp = dir / (std::string(kBinName) + suffix), cueTmp = dir / (std::string(kCueName) + suffix);
  {
    std::ofstream out(binTmp, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < songCount() && out; ++i) {
      // One song at a time, so memory holds the samples of a single track and not the whole disc.
      std::vector<std::uint8_t> samples = renderSong(i);
      out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    }
    std::ofstream sheet(cueTmp, std::ios::binary | std::ios::trunc);
    sheet << cueSheet();
    // Buffered bytes may fail only when they reach the disk, so both streams are flushed before
    // their state is tested. The enclosing block then closes them ahead of the renames.
    out.flush();
    sheet.flush();
    if (!out || !sheet) {
      fs::remove(binTmp, ec);
      fs::remove(cueTmp, ec);
      error = failure(dir, "the files could not be written (is the disk full?)");
      return std::nullopt;
    }
  }
  fs::rename(binTmp, bin, ec);
  if (!ec) fs::rename(cueTmp, cue, ec);
  if (ec) {
    // The message is taken first because the removals below overwrite ec.
    error = failure(dir, ec.message());
    fs::remove(binTmp, ec);
    fs::remove(cueTmp, ec);
    return std::nullopt;
  }
  return cue;
}

std::optional<fs::path> ensureImage(std::string& error) { return ensureImage(paths::cacheDir(), error); }

}  // namespace rd::mci::demo
