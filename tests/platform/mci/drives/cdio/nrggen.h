// Nero images for the tests: the audio of a disc-at-once image followed by its chunk list
// (CUEX, DAOX, SINF, MTYP, END!) and the "NER5" footer, as Nero writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cdiotest {

struct NrgChunk {
  std::string id;  // four letters
  std::string data;
};

// The chunks of an audio CD whose tracks are `sectors` long.
std::vector<NrgChunk> nrgAudioChunks(const std::vector<std::uint32_t>& sectors);

// A CDTX chunk of CD-TEXT in one block: the disc's title, then "One" and "Two" for the
// first two tracks, in text packs, then the three size packs.
NrgChunk nrgCdText(const std::string& discTitle);

// The whole image: 150 sectors of lead-in, then the tracks' sectors (silent), then the
// chunks and the footer.
std::string nrgImage(const std::vector<std::uint32_t>& sectors, const std::vector<NrgChunk>& chunks);

std::string be32(std::uint32_t v);

}  // namespace cdiotest
