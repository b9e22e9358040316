// Which drive stands under the cdaudio device. The process start installs one (a real
// drive, or a simulated one with the demo disc); tests and the scenario runner install a
// SimDrive and keep their own pointer to it to act on the drive by hand.
#pragma once

#include <memory>

#include "platform/mci/drive.h"

namespace rd::mci {

// nullptr: no cdaudio device at all, every open fails. Open instances of the old drive
// are closed; a play running on it ends with MCI_NOTIFY_FAILURE.
void setDrive(std::shared_ptr<CdDrive> drive);
std::shared_ptr<CdDrive> currentDrive();

// Back to the state at process start: no instances (closed without notifications), device
// ids counted from 1 again, no drive. For tests that need a fresh device.
void resetDevice();

}  // namespace rd::mci
