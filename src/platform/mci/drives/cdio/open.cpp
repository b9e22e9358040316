#include "platform/mci/drives/cdio/open.h"

#include <sys/stat.h>

#include "platform/mci/drives/cdio/demo/demodisc.h"
#include "platform/mci/drives/cdio/handle.h"

namespace rd::mci::cdio {

std::string systemDrivePath() {
  std::string path = Handle::defaultDevice();
  if (path.empty()) return {};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  if (S_ISBLK(st.st_mode)) return path;
  // Anything else must prove to be a CD: libcdio opens /dev/null as a drive of 255 tracks.
  std::string error;
  auto handle = Handle::open(path, error);
  if (!handle || !handle->readToc(error)) return {};
  return path;
}

std::string permissionProblem(const std::string& path) { return Handle::permissionProblem(path); }

std::shared_ptr<CdioDrive> openDemoDrive(std::string& error) {
  auto cue = demo::ensureImage(error);
  if (!cue) return nullptr;
  CdioDriveOptions options;
  options.nullSinkFallback = true;
  options.openSinkEarly = true;
  return CdioDrive::open(cue->string(), std::move(options), error);
}

}  // namespace rd::mci::cdio
