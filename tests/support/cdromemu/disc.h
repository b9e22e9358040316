// The disc in an emulated drive: a CUE sheet over one BIN of raw 2352-byte sectors, laid
// out as a pressed disc is (sector 0 of the BIN is LBA 0, two seconds into the disc).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cdromemu {

constexpr int kSectorBytes = 2352;

struct DiscTrack {
  int number = 0;
  std::int32_t lba = 0;
  bool audio = true;
};

class Disc {
 public:
  // nullopt when the sheet or its BIN cannot be read.
  static std::optional<Disc> load(const std::string& cue);

  const std::vector<DiscTrack>& tracks() const { return tracks_; }
  std::int32_t leadOut() const { return leadOut_; }
  // The track holding `lba`, nullptr outside the disc's tracks.
  const DiscTrack* trackAt(std::int32_t lba) const;
  bool hasAudio() const;
  bool hasData() const;
  // The raw sectors [lba, lba + count) into `out`; false when they cannot be read.
  bool read(std::int32_t lba, int count, std::uint8_t* out) const;

 private:
  std::string bin_;
  std::vector<DiscTrack> tracks_;
  std::int32_t leadOut_ = 0;
};

}  // namespace cdromemu
