// The music of the demo disc: six short pieces, each a melody over a chord progression with
// a pad and a bass, composed by a seeded generator so that every run writes the same disc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rd::mci::demo {

int songCount();
std::string songTitle(int index);
// The length of song `index` (0-based) in CD sectors (1/75 s).
std::uint32_t songSectors(int index);
// Its samples: 16-bit stereo little-endian at 44.1 kHz, songSectors(index) * 2352 bytes.
std::vector<std::uint8_t> renderSong(int index);

}  // namespace rd::mci::demo
