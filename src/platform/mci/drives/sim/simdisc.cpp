/*
 * Derives a simulated disc's table of contents from its track lengths, and supplies a demo disc of
 * twelve audio tracks.
 */
#include "platform/mci/drives/sim/simdisc.h"

#include "platform/mci/timefmt.h"

namespace rd::mci {
TableOfContents SimDisc::toc() const {
  TableOfContents toc;
  Frame at = kLeadInFrames;
  int n = 1;
  for (const SimTrack& t : tracks) {
    // Each track starts where the one before ends: the demo's second at kLeadInFrames plus
    // 3:42:17. Without tracks, the lead-out stays at kLeadInFrames.
    toc.tracks.push_back(Track{n++, at, t.audio});
    at += t.length;
  }
  toc.leadOut = at;
  return toc;
}

SimDisc SimDisc::demo() {
  static const Frame lengths[] = {msfToFrames(3, 42, 17), msfToFrames(4, 5, 60),  msfToFrames(2, 58, 3),
                                  msfToFrames(5, 12, 44), msfToFrames(3, 21, 9),  msfToFrames(4, 47, 31),
                                  msfToFrames(3, 3, 72),  msfToFrames(6, 15, 20), msfToFrames(2, 36, 48),
                                  msfToFrames(4, 29, 11), msfToFrames(3, 55, 66), msfToFrames(7, 8, 35)};
  SimDisc disc;
  for (Frame f : lengths) disc.tracks.push_back({f, true});
  return disc;
}

}  // namespace rd::mci
