// The drive under the cdaudio device for a real run: the drive the command line names (an
// inserted disc), else RONDISK_DRIVE (a device path, a disc image, or `demo`), else the
// system's first CD drive that holds an audio disc, else its first drive, else the demo
// disc (the problem then says there is no drive).
#pragma once

#include <memory>
#include <string>

#include "platform/base/diag.h"
#include "platform/mci/drive.h"

namespace rd::mci {

struct DriveChoice {
  std::shared_ptr<CdDrive> drive;
  std::string description;  // what was chosen, for the start-up line
  // Why the wanted drive could not be used (then: the demo disc); no words when none.
  Notice problem;
};

DriveChoice chooseDrive(const std::string& commandLineDrive = {});

}  // namespace rd::mci
