/*
 * Finds tracks by number, counted from 1, or by the frame they cover.
 */
#include "platform/mci/drive.h"

namespace rd::mci {

const Track* TableOfContents::track(int n) const {
  if (n < 1 || n > count()) return nullptr;
  return &tracks[static_cast<std::size_t>(n - 1)];
}

Frame TableOfContents::trackEnd(int n) const {
  if (n < 1 || n >= count()) return leadOut;
  return tracks[static_cast<std::size_t>(n)].start;
}

int TableOfContents::trackAt(Frame frame) const {
  int found = tracks.empty() ? 0 : 1;
  // The last match wins, so tracks must stand in ascending order of start.
  for (const Track& t : tracks)
    if (t.start <= frame) found = t.number;
  return found;
}

}  // namespace rd::mci
