/*
 * Finds the machine's CD drives and opens one of them, or the demo image, as a CdioDrive.
 * openSystemDrive tries the paths from systemDrivePaths in order and stops at the first disc whose
 * opening track is audio, holding the first drive that opened as a fallback. No state is kept here
 * between calls, so each search starts afresh.
 */
#include "platform/mci/drives/cdio/open.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/mci/drives/cdio/demo/demodisc.h"
#include "platform/mci/drives/cdio/handle.h"

namespace rd::mci::cdio {

std::vector<std::string> systemDrivePaths() {
  std::vector<std::string> candidates = Handle::devices();
  // libcdio passes over a drive it may not open: that one must still be found, to say why.
  glob_t found{};
  if (glob("/dev/sr[0-9]*", 0, nullptr, &found) == 0)
    for (std::size_t i = 0; i < found.gl_pathc; ++i) candidates.push_back(found.gl_pathv[i]);
  globfree(&found);
  std::vector<std::string> paths, seen;
  for (const std::string& path : candidates) {
    // libcdio also names files that answer its questions: only a block device is a drive.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) continue;
    std::error_code ec;
    std::string real = std::filesystem::canonical(path, ec).string();
    if (ec) real = path;
    // Duplicates are judged by resolved path, but the path is returned as found: if /dev/cdrom
    // links to /dev/sr0 and comes first, only /dev/cdrom is listed.
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
    seen.push_back(real);
    paths.push_back(path);
  }
  return paths;
}

std::shared_ptr<CdioDrive> openSystemDrive(const CdioDriveOptions& options, Notice& problem) {
  std::shared_ptr<CdioDrive> first;
  for (const std::string& path : systemDrivePaths()) {
    std::string error;
    auto drive = CdioDrive::open(path, options, error);
    if (!drive) {
      // The first failure that has words is kept; later ones do not replace it.
      if (problem.words.empty()) problem = Handle::permissionProblem(path);
      continue;
    }
    auto toc = drive->tableOfContents();
    if (toc && !toc->tracks.empty() && toc->tracks.front().audio) return drive;
    if (!first) first = std::move(drive);
  }
  if (first) problem = {};
  return first;
}

Notice permissionProblem(const std::string& path) { return Handle::permissionProblem(path); }

std::shared_ptr<CdioDrive> openDemoDrive(std::string& error) {
  auto cue = demo::ensureImage(error);
  if (!cue) return nullptr;
  CdioDriveOptions options;
  options.nullSinkFallback = true;
  options.openSinkEarly = true;
  return CdioDrive::open(cue->string(), std::move(options), error);
}

}  // namespace rd::mci::cdio
