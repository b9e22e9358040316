// The ioctls of a Linux CD-ROM device node: the cdrom driver's own and the generic SCSI
// pass-through that carries MMC commands.
#pragma once

namespace cdromemu {

class Drive;
// The ioctl's result, or -1 with errno set, as the kernel gives them.
int driveIoctl(Drive& drive, unsigned long request, void* arg);

}  // namespace cdromemu
