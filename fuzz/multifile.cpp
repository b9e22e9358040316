// The drive's own reader of CUE sheets of a file per track: any sheet, over a few BINARY
// and WAVE files, is refused with a reason or read into a table of contents a CD can
// have, whose every track's first sector reads.
#include <cstring>
#include <vector>

#include "platform/mci/drives/cdio/cuesheet.h"
#include "platform/mci/drives/cdio/multifile.h"
#include "support.h"

namespace {

using rd::mci::Frame;

// A WAVE file of CD audio holding `sectors` sectors.
std::string wave(std::uint32_t sectors) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
  };
  std::uint32_t data = sectors * 2352;
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) + le(176400, 4) +
         le(4, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\x22');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = rd::fuzz::scratch();
  static const bool made = [&] {
    rd::fuzz::writeFile(dir / "1.bin", std::string(2352 * 3, '\x11'));
    rd::fuzz::writeFile(dir / "2.bin", std::string(2352 * 2 + 100, '\x12'));  // ends in part of a sector
    rd::fuzz::writeFile(dir / "3.wav", wave(2));
    return true;
  }();
  (void)made;
  std::filesystem::path cue = dir / "sheet.cue";
  rd::fuzz::writeFile(cue, std::string_view(reinterpret_cast<const char*>(data), size));
  rd::mci::cdio::needsMultiFileReader(cue);
  std::string error;
  auto sheet = rd::mci::cdio::readMultiFileSheet(cue, error);
  rd::fuzz::require(sheet.has_value() != !error.empty(), "a sheet neither read nor refused with a reason");
  if (!sheet) return 0;
  const auto& tracks = sheet->toc.tracks;
  rd::fuzz::require(!tracks.empty() && tracks.size() <= 99, "a disc of no track or of more than 99");
  Frame before = rd::mci::kLeadInFrames - 1;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    rd::fuzz::require(tracks[i].number == static_cast<int>(i + 1), "tracks out of order");
    rd::fuzz::require(tracks[i].start > before, "a track that starts before the one before it");
    before = tracks[i].start;
  }
  rd::fuzz::require(sheet->toc.leadOut > before, "a lead-out before the last track");
  rd::fuzz::require(sheet->toc.leadOut <= rd::mci::cdio::kDiscEnd, "a disc longer than a CD");
  auto reader = rd::mci::cdio::makeMultiFileReader(*sheet);
  std::vector<std::uint8_t> sector(2352);
  for (const auto& track : tracks)
    rd::fuzz::require(reader->read(track.start, 1, sector.data(), error), "a track whose first sector cannot be read");
  return 0;
}
