/*
 * Takes a snapshot of the drive's state and contents; without a drive, readable contents or
 * tracks, it returns the defaults, with disc false.
 */
#include "platform/mci/nowplaying.h"

#include <algorithm>

#include "platform/mci/device.h"
#include "platform/mci/identity.h"

namespace rd::mci {

NowPlaying nowPlaying(int shown) {
  NowPlaying now;
  auto drive = Device::get().drive();
  if (!drive) return now;
  auto toc = drive->tableOfContents();
  if (!toc || toc->tracks.empty()) return now;
  now.disc = true;
  now.playing = drive->playing();
  now.tracks = toc->count();
  Frame at = drive->position();
  now.track = toc->trackAt(at);
  if (!now.playing && shown != now.track && toc->track(shown)) {
    now.track = shown;
    // `at` moves along with the track, so intoTrack comes out 0 below.
    at = toc->track(shown)->start;
  }
  if (const Track* t = toc->track(now.track)) {
    now.trackLength = toc->trackEnd(now.track) - t->start;
    // A head before the track's start counts as 0, one past its end as the full length.
    now.intoTrack = at > t->start ? std::min(at - t->start, now.trackLength) : 0;
  }
  now.identity = identityText(*drive, *toc);
  return now;
}

}  // namespace rd::mci
