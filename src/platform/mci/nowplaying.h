// What the cdaudio device plays, read without a command: for the desktop's media controls,
// which show the player's state but never drive the device themselves. UI thread.
#pragma once

#include <optional>
#include <string>

#include "platform/mci/drive.h"

namespace rd::mci {

struct NowPlaying {
  bool disc = false;     // a closed door and a disc whose contents could be read
  bool playing = false;  // a play runs
  int track = 0;         // the track the head stands in; 0 without a disc
  int tracks = 0;
  Frame trackLength = 0;  // of that track
  Frame intoTrack = 0;    // how far the head is into it
  std::string identity;   // as "info cdaudio identity" answers
};

// `shown` is the track the player shows as its current one (0: none). While nothing plays
// it is the one reported, at its start unless the head stands in it: a stopped head may
// stand at the start of the track after the last one played, which is not the player's.
NowPlaying nowPlaying(int shown = 0);

}  // namespace rd::mci
