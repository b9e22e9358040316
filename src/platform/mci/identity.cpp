/*
 * Turns a disc's contents into the decimal number reported as its identity, unless the drive's
 * overrides supply their own text.
 */
#include "platform/mci/identity.h"

#include "platform/mci/overrides.h"
#include "platform/mci/timefmt.h"

namespace rd::mci {

DWORD discIdentity(const TableOfContents& toc) {
  DWORD sum = 0;  // DWORD arithmetic, wrapping as the original does
  for (const Track& t : toc.tracks) {
    Msf msf = framesToMsf(t.start);
    sum += (msf.minutes << 16) + (msf.seconds << 8) + msf.frames;
  }
  // front() needs a track, so empty contents sum to 0. One track from frame 150 (0:02:00) with
  // lead-out 15150 gives 512 + 15000 = 15512.
  if (toc.count() < 3 && !toc.tracks.empty()) {
    if (toc.count() == 2) sum += framesToMsf(toc.tracks.front().start).frames;
    sum += toc.leadOut - toc.tracks.front().start;
  }
  return sum;
}

std::string identityText(const CdDrive& drive, const TableOfContents& toc) {
  if (const DriveOverrides* overrides = overridesOf(drive))
    if (auto own = overrides->identityReply()) return *own;
  return std::to_string(discIdentity(toc));
}

}  // namespace rd::mci
