// The real drives the process start can choose from: a drive or image by its path, the
// system's CD drive, and the demo disc.
#pragma once

#include <memory>
#include <string>

#include "platform/mci/drives/cdio/cdiodrive.h"

namespace rd::mci::cdio {

// libcdio's default CD drive when it is a real one (a block device, or a source with a
// table of contents that makes sense); empty when there is none.
std::string systemDrivePath();

// What to tell a user who may not open the device `path`; empty when that is not the problem.
std::string permissionProblem(const std::string& path);

// The demo disc: its image in the cache directory, written on first use. It plays into
// the null sink, saying so once, when the sound device cannot be opened.
std::shared_ptr<CdioDrive> openDemoDrive(std::string& error);

}  // namespace rd::mci::cdio
