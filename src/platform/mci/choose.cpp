/*
 * Picks the simulated drive with the demo disc whatever RONDISK_DRIVE says, and adds a problem
 * text when the variable is set to anything but "demo".
 */
#include "platform/mci/choose.h"

#include <cstdlib>

#include "platform/mci/drives/sim/simdrive.h"

namespace rd::mci {

DriveChoice chooseDrive() {
  const char* wanted = std::getenv("RONDISK_DRIVE");
  DriveChoice choice;
  if (wanted && *wanted && std::string(wanted) != "demo")
    choice.problem = std::string("no drive support for ") + wanted + " in this build";
  choice.drive = std::make_shared<SimDrive>(SimDisc::demo());
  choice.description = "the demo disc (simulated drive)";
  return choice;
}

}  // namespace rd::mci
