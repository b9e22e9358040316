#include "platform/mci/drives/choice/choose.h"

#include "platform/base/environment.h"
#include "platform/mci/drives/sim/simdrive.h"
#ifdef RONDISK_HAVE_CDIO
#include "platform/mci/drives/cdio/open.h"
#endif

namespace rd::mci {

namespace {

void simulatedDemo(DriveChoice& choice) {
  choice.drive = std::make_shared<SimDrive>(SimDisc::demo());
  choice.description = "the demo disc (simulated drive)";
}

}  // namespace

#ifdef RONDISK_HAVE_CDIO

DriveChoice chooseDrive(const std::string& commandLineDrive) {
  CdioDriveOptions options;
  options.openSinkEarly = true;
  std::string wanted = !commandLineDrive.empty() ? commandLineDrive : rd::environment().drive;
  std::string named = !commandLineDrive.empty() ? "the drive " + commandLineDrive + " of the command line"
                                                : "RONDISK_DRIVE=" + wanted;
  DriveChoice choice;
  std::string error;
  if (!wanted.empty() && wanted != "demo") {
    if (auto drive = CdioDrive::open(wanted, options, error)) {
      choice.description = (drive->isImage() ? "the disc image " : "the CD drive ") + wanted;
      choice.drive = std::move(drive);
      return choice;
    }
    // A drive closed to this user says so in the user's words first.
    std::string denied = cdio::permissionProblem(wanted);
    choice.problem = denied.empty() ? named + ": " + error : denied;
  } else if (wanted.empty()) {
    if (auto drive = cdio::openSystemDrive(options, choice.problem)) {
      choice.description = "the CD drive " + drive->path();
      choice.drive = std::move(drive);
      return choice;
    }
    if (choice.problem.empty()) choice.problem = "no CD drive";
  }
  error.clear();
  if (auto demo = cdio::openDemoDrive(error)) {
    choice.description = "the demo disc (" + demo->path() + ")";
    choice.drive = std::move(demo);
    return choice;
  }
  // Without a cache to write the image into, the demo disc is a simulated one.
  if (choice.problem.empty()) choice.problem = error;
  else choice.problem += "; " + error;
  simulatedDemo(choice);
  return choice;
}

#else

DriveChoice chooseDrive(const std::string& commandLineDrive) {
  std::string wanted = !commandLineDrive.empty() ? commandLineDrive : rd::environment().drive;
  DriveChoice choice;
  if (!wanted.empty() && wanted != "demo") choice.problem = "no drive support for " + wanted + " in this build";
  simulatedDemo(choice);
  return choice;
}

#endif

}  // namespace rd::mci
