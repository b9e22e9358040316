#include "platform/mci/drives/choice/choose.h"

#include "platform/base/environment.h"
#include "platform/mci/drives/sim/simdrive.h"
#ifdef RONDISK_HAVE_CDIO
#include "platform/mci/drives/cdio/open.h"
#endif

namespace rd::mci {

namespace {

// What the user asked for, in the user's words: a device is a CD drive, a file an image.
std::string missing(const std::string& wanted) {
  return (wanted.rfind("/dev/", 0) == 0 ? "No CD drive " : "No disc image ") + wanted;
}

void simulatedDemo(DriveChoice& choice) {
  choice.drive = std::make_shared<SimDrive>(SimDisc::demo());
  choice.description = "the demo disc (simulated drive)";
}

}  // namespace

#ifdef RONDISK_HAVE_CDIO

namespace {

// The system's message without the path it starts with, which the detail names already.
std::string withoutPath(const std::string& error, const std::string& path) {
  return error.rfind(path + ": ", 0) == 0 ? error.substr(path.size() + 2) : error;
}

}  // namespace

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
    // A drive closed to this user says so, and what to do about it.
    choice.problem = cdio::permissionProblem(wanted);
    if (choice.problem.words.empty())
      choice.problem = {missing(wanted) + ": playing the demo disc instead", named + ": " + withoutPath(error, wanted)};
  } else if (wanted.empty()) {
    if (auto drive = cdio::openSystemDrive(options, choice.problem)) {
      choice.description = "the CD drive " + drive->path();
      choice.drive = std::move(drive);
      return choice;
    }
    if (choice.problem.words.empty())
      choice.problem = {"No CD drive found: playing the demo disc instead", "", Notice::Urgency::Low};
  }
  error.clear();
  if (auto demo = cdio::openDemoDrive(error)) {
    choice.description = "the demo disc (" + demo->path() + ")";
    choice.drive = std::move(demo);
    return choice;
  }
  // Without a cache to write the image into, the demo disc is a simulated one.
  if (choice.problem.words.empty())
    choice.problem = {"The demo disc cannot be written: playing a simulated one instead", error, Notice::Urgency::Low};
  else
    choice.problem.detail += "; " + error;
  simulatedDemo(choice);
  return choice;
}

#else

DriveChoice chooseDrive(const std::string& commandLineDrive) {
  std::string wanted = !commandLineDrive.empty() ? commandLineDrive : rd::environment().drive;
  DriveChoice choice;
  if (!wanted.empty() && wanted != "demo")
    choice.problem = {missing(wanted) + ": playing the demo disc instead", "this build has no drive support"};
  simulatedDemo(choice);
  return choice;
}

#endif

}  // namespace rd::mci
