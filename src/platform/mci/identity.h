// The disc identity that Windows CD players file their catalogue under, so that an
// existing cdplayer.ini keeps naming the same discs.
#pragma once

#include <string>

#include "platform/api/types.h"
#include "platform/mci/drive.h"

namespace rd::mci {

// The sum of every track's start as (minutes << 16) + (seconds << 8) + frames; a disc of
// fewer than 3 tracks also adds its length in frames, and with exactly 2 tracks the frame
// field of track 1's start, so that short discs still differ.
DWORD discIdentity(const TableOfContents& toc);

// The reply to "info cdaudio identity" for the drive's disc of contents `toc`.
std::string identityText(const CdDrive& drive, const TableOfContents& toc);

}  // namespace rd::mci
