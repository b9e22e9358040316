#include "platform/mci/drives/cdio/demo/demodisc.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

#include "platform/base/regularfile.h"
#include "platform/base/tempfiles.h"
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

bool upToDate(const fs::path& cue, const fs::path& bin) {
  std::error_code ec;
  if (fs::file_size(bin, ec) != binBytes() || ec) return false;
  std::string sheet = cueSheet(), text;
  return files::readRegular(cue, text, sheet.size()) == 0 && text == sheet;
}

std::string failure(const fs::path& path, const std::string& what) {
  return "cannot write the demo disc " + path.string() + ": " + what;
}

// A new file beside `final`, written by `write` and renamed over it. Made new (O_EXCL),
// under a name no one can foresee, so that nothing already there is written through.
bool replace(const fs::path& final, const std::function<bool(std::FILE*)>& write, std::string& error) {
  fs::path dir = final.parent_path();
  std::string stem = final.filename().string();
  tempfiles::removeOrphans(dir, stem, ".tmp");
  tempfiles::Created made = tempfiles::create(dir, stem, ".tmp", 0644);
  if (made.fd < 0) {
    error = failure(dir, std::strerror(made.error));
    return false;
  }
  std::FILE* out = ::fdopen(made.fd, "wb");
  bool ok = out && write(out) && std::fflush(out) == 0 && ::fsync(made.fd) == 0;
  ok = (out ? std::fclose(out) == 0 : ::close(made.fd) == 0) && ok;
  std::error_code ec;
  if (ok) fs::rename(made.path, final, ec);
  if (!ok || ec) {
    fs::remove(made.path, ec);
    error = failure(dir, ok ? ec.message() : "the files could not be written (is the disk full?)");
    return false;
  }
  return true;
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
  // Only into a folder of the user's: another user could plant links or files there.
  bool wasWritable = false;
  if (!paths::ownDirectory(dir, wasWritable)) {
    std::error_code ec;
    error = failure(dir, fs::is_directory(dir, ec) ? "the folder is another user's (or a link)"
                                                   : "the folder cannot be made");
    return std::nullopt;
  }
  if (!wasWritable && upToDate(cue, bin)) return cue;
  // The BIN first: a sheet never names a half-written BIN, and two copies starting at once
  // do not write into each other's files.
  auto writeBin = [](std::FILE* out) {
    for (int i = 0; i < songCount(); ++i) {
      std::vector<std::uint8_t> samples = renderSong(i);
      if (std::fwrite(samples.data(), 1, samples.size(), out) != samples.size()) return false;
    }
    return true;
  };
  auto writeCue = [](std::FILE* out) {
    std::string text = cueSheet();
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
  };
  if (!replace(bin, writeBin, error) || !replace(cue, writeCue, error)) return std::nullopt;
  return cue;
}

std::optional<fs::path> ensureImage(std::string& error) { return ensureImage(paths::cacheDir(), error); }

}  // namespace rd::mci::demo
