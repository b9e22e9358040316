// The virtual disc of the simulated drive: its tracks' lengths and types, back to back.
#pragma once

#include <vector>

#include "platform/mci/drive.h"

namespace rd::mci {

struct SimTrack {
  Frame length = 0;
  bool audio = true;
};

struct SimDisc {
  std::vector<SimTrack> tracks;  // back to back, track 1 at 0:02:00

  TableOfContents toc() const;
  // The disc the program finds at start when no real drive is there.
  static SimDisc demo();
};

}  // namespace rd::mci
