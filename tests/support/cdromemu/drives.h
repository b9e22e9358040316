// The emulated drives of this process and the descriptors opened on them. The control file
// (CDROMEMU_CONTROL) says which device paths are drives and how they are: it is read again
// at every request, and a setting takes effect when its line changes, so that what the
// program did meanwhile (an eject) stays until the test says otherwise.
//
// A drive is there while a line names it. Control lines, "<device> <setting> <value>":
//   disc PATH.cue | none     the disc in the drive (a change is a disc changed by hand)
//   tray open | closed       the tray as a hand at the drive leaves it
//   lock on | off            another program holds the door locked: eject is refused
//   bad FROM COUNT TRIES     sectors [FROM, FROM + COUNT) fail TRIES reads (0: every read);
//                            a device may have several such lines
//   slow MILLIS              every audio read takes that long
//   gone yes | no            the device has vanished (ENODEV, then no such file)
//   denied yes | no          the user may not open it (EACCES)
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "drive.h"

namespace cdromemu {

// The files CDROMEMU_CONTROL and CDROMEMU_LOG named when the library was loaded.
const std::string& controlFile();
const std::string& logPath();

// Held around every request: the playback thread and the UI thread both ask.
std::recursive_mutex& mutex();

// The drive at `path`, nullptr when the path is no emulated drive.
Drive* driveAt(const char* path);
// The drive a descriptor was opened on, nullptr for any other descriptor.
Drive* driveOf(int fd);
void opened(int fd, Drive& drive);
void closed(int fd);
// How many descriptors are open on `drive` (the kernel's use count).
int openCount(const Drive& drive);
// The paths of the drives the control file names.
std::vector<std::string> drivePaths();
// The file offset of a descriptor on a drive (reads of the device itself).
off_t& offsetOf(int fd);

}  // namespace cdromemu
