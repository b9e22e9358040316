// The real drives the process start can choose from: a drive or image by its path, the
// system's CD drive, and the demo disc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/diag.h"
#include "platform/mci/drives/cdio/cdiodrive.h"

namespace rd::mci::cdio {

// The system's CD drives (block devices): those libcdio finds, in its order, then the
// /dev/sr* it passed over; each one once.
std::vector<std::string> systemDrivePaths();
// The first of them that holds an audio disc, else the first that opens; nullptr when none
// does, with `problem` saying why when one was there but closed to this user.
std::shared_ptr<CdioDrive> openSystemDrive(const CdioDriveOptions& options, Notice& problem);

// What to tell a user who may not open the device `path`; no words when that is not the
// problem.
Notice permissionProblem(const std::string& path);

// The demo disc: its image in the cache directory, written on first use. It plays into
// the null sink, saying so once, when the sound device cannot be opened.
std::shared_ptr<CdioDrive> openDemoDrive(std::string& error);

}  // namespace rd::mci::cdio
