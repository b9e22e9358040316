/*
 * Plays CUE sheets that spread a disc over several files or use WAVE files. needsMultiFileReader()
 * tells whether a sheet is of that kind; readMultiFileSheet() checks it line by line and lays the
 * files end to end in disc frames, building the table of contents on the way; the reader from
 * makeMultiFileReader() then finds for each frame the file that holds it. The file starts and the
 * tracks share one scale that counts the lead-in, so a track's start can be given to read() as it
 * is.
 */
#include "platform/mci/drives/cdio/multifile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>

#include "platform/audio/pcm.h"
#include "platform/mci/drives/cdio/cuesheet.h"
#include "platform/mci/drives/cdio/sheetlines.h"

namespace rd::mci::cdio {
namespace {

constexpr std::uintmax_t kMaxSheetBytes = 1 << 20;
constexpr std::uint64_t kSector = audio::kBytesPerSector;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A whole number of at most `digits` digits; nullopt for anything else ("-1", "1x").
std::optional<unsigned> number(std::string_view text, std::size_t digits) {
  unsigned value = 0;
  // The limit on length also keeps the value small: two digits give 99 at most, which is why
  // parseMsf() need not check the minutes.
  if (text.empty() || text.size() > digits) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// mm:ss:ff in frames, as a disc can hold it (99:59:74 at most); nullopt when it is not one.
std::optional<Frame> parseMsf(std::string_view text) {
  // Without any colon `first` is npos and `first + 1` wraps to 0; the second search then finds
  // nothing either, and the text is refused before substr uses them.
  std::size_t first = text.find(':'), second = text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto m = number(text.substr(0, first), 2), s = number(text.substr(first + 1, second - first - 1), 2),
       f = number(text.substr(second + 1), 2);
  if (!m || !s || !f || *s >= 60 || *f >= kFramesPerSecond) return std::nullopt;
  // "02:10:20" gives 2 * 4500 + 10 * 75 + 20 = 9770 frames.
  return *m * kFramesPerMinute + *s * kFramesPerSecond + *f;
}

// The first frame after a file's sectors on the disc.
std::uint64_t endOf(const SheetFile& f) { return f.start + (f.dataBytes + kSector - 1) / kSector; }

// The top byte is widened to unsigned first: shifted by 24 as an int, a value of 128 or more would
// reach the sign bit.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The samples of a WAVE file: 16-bit stereo PCM at 44.1 kHz, as a CD holds them.
bool waveData(const std::filesystem::path& path, SheetFile& file, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = path.string() + " is not a WAVE file";
    return false;
  }
  bool format = false;
  // Follows the position in the file, so that seeks can be absolute and the samples' offset is
  // known when "data" turns up.
  std::uint64_t at = 12;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    std::uint32_t size = le32(chunk + 4);
    at += 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      // Only format tag 1, plain PCM, passes: a file with the extensible tag is refused even if
      // its samples would fit.
      if (le16(fmt) != 1 || le16(fmt + 2) != 2 || le32(fmt + 4) != 44100 || le16(fmt + 14) != 16) {
        error = path.string() + " is not CD audio (16-bit stereo PCM at 44.1 kHz)";
        return false;
      }
      format = true;
      // Chunks are padded to an even length. With "fmt " first, its body starts at 20; a size of
      // 18 puts the next header at 38, though only 16 bytes were read.
      in.seekg(static_cast<std::streamoff>(at + size + (size & 1)));
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Samples ahead of their format cannot be judged, so such a file is refused.
      if (!format) break;
      std::error_code ec;
      std::uint64_t total = std::filesystem::file_size(path, ec);
      file.dataOffset = at;
      // The header may promise more than a file cut short holds; only bytes that are there count.
      file.dataBytes = std::min<std::uint64_t>(size, total > at ? total - at : 0);
      return true;
    } else {
      in.seekg(static_cast<std::streamoff>(at + size + (size & 1)));
    }
    at += size + (size & 1);
  }
  error = path.string() + " is a WAVE file without CD audio in it";
  return false;
}

// A FILE's name, relative to the sheet's folder; rippers on Windows write backslashes.
std::filesystem::path fileOf(const std::filesystem::path& cue, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  std::filesystem::path p(name);
  return p.is_absolute() ? p : cue.parent_path() / p;
}

// Keeps its own copy of the sheet and one descriptor per file, with the same index in `fds_` as in
// `sheet_.files`.
class MultiFileReader final : public SectorReader {
 public:
  explicit MultiFileReader(const MultiFileSheet& sheet) : sheet_(sheet) {
    // A file that does not open leaves a negative descriptor; the error comes only when a sector
    // of that file is read.
    for (const auto& f : sheet_.files) fds_.push_back(::open(f.path.c_str(), O_RDONLY | O_CLOEXEC));
  }
  ~MultiFileReader() override {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  MultiFileReader(const MultiFileReader&) = delete;
  MultiFileReader& operator=(const MultiFileReader&) = delete;

  // read() swaps nothing: WAVE samples are little-endian, and BINARY files are taken to be so.
  audio::ByteOrder byteOrder() const override { return audio::ByteOrder::Little; }

  // `at` counts the lead-in, and `out` must hold `count` whole sectors. After a failure the
  // sectors before the bad one are already filled.
  bool read(Frame at, Frame count, std::uint8_t* out, std::string& error) override {
    // Everything starts as silence, so a frame that no file holds needs no further step and is no
    // error.
    std::memset(out, 0, static_cast<std::size_t>(count) * kSector);
    for (Frame i = 0; i < count; ++i) {
      Frame frame = at + i;
      // The file that holds the frame; frames between files (a PREGAP) stay silent.
      for (std::size_t k = 0; k < sheet_.files.size(); ++k) {
        const SheetFile& f = sheet_.files[k];
        if (frame < f.start || frame >= endOf(f)) continue;
        std::uint64_t offset = (frame - f.start) * kSector;
        // The last sector of a file may be partial: of 5000 bytes the third sector starts at 4704
        // and has 296, and the rest of it stays zero.
        std::uint64_t bytes = std::min<std::uint64_t>(kSector, f.dataBytes - offset);
        ssize_t n = fds_[k] < 0 ? -1
                                : ::pread(fds_[k], out + static_cast<std::size_t>(i) * kSector, bytes,
                                          static_cast<off_t>(f.dataOffset + offset));
        if (n != static_cast<ssize_t>(bytes)) {
          // The message counts sectors without the lead-in: frame 150 is sector 0.
          error = "cannot read sector " + std::to_string(frame - kLeadInFrames) + " from " + f.path.string();
          return false;
        }
        break;
      }
    }
    return true;
  }

 private:
  MultiFileSheet sheet_;
  std::vector<int> fds_;
};

}  // namespace

// A sheet with a single FILE that is not WAVE gives false, as does one that is missing or larger
// than the limit.
bool needsMultiFileReader(const std::filesystem::path& cue) {
  if (upper(cue.extension().string()) != ".CUE") return false;
  std::error_code ec;
  auto size = std::filesystem::file_size(cue, ec);
  if (ec || size > kMaxSheetBytes) return false;
  int files = 0;
  bool wave = false;
  for (const auto& line : sheetLines(cue))
    if (auto file = parseFileLine(line)) {
      ++files;
      wave = wave || file->type == "WAVE";
    }
  return files > 1 || wave;
}

// Goes through the lines once, keeping the last file and the last track open for the lines that
// follow. The end of the last file is held to kDiscEnd both when a file is added and when a PREGAP
// moves it, so the casts to Frame lose nothing.
std::optional<MultiFileSheet> readMultiFileSheet(const std::filesystem::path& cue, std::string& error) {
  MultiFileSheet sheet;
  std::uint64_t pregap = 0;  // silence before the current track's INDEX 01
  // Keeps PREGAP and INDEX lines before the first TRACK from touching a track that does not exist.
  bool trackOpen = false;
  // True from the start, so that the first TRACK is not blamed for a track before it.
  bool indexed = true;
  int tracksInFile = 0;
  auto where = [&](std::size_t n) { return cue.string() + ":" + std::to_string(n + 1) + ": "; };
  const std::string tooLong = " past the end of a CD (99:59:74)";
  auto lines = sheetLines(cue);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::vector<std::string> words = sheetWords(lines[n]);
    // A missing word reads as empty, which number() and parseMsf() refuse like any other bad text.
    auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    std::string keyword = upper(word(0));
    if (auto line = parseFileLine(lines[n])) {
      if (line->name.empty()) {
        error = where(n) + "a FILE line without a file name";
        return std::nullopt;
      }
      SheetFile file;
      file.path = fileOf(cue, line->name);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file.path, ec)) {
        error = where(n) + "the sheet names " + file.path.string() + ", which is missing";
        return std::nullopt;
      }
      if (line->type == "WAVE") {
        if (!waveData(file.path, file, error)) return std::nullopt;
      } else if (line->type == "BINARY") {
        file.dataBytes = std::filesystem::file_size(file.path, ec);
      } else {
        error = where(n) + line->name + " is a " + (line->type.empty() ? "file of no type" : line->type + " file") +
                "; only BINARY and WAVE files can be played";
        return std::nullopt;
      }
      // The files lie end to end on the disc.
      file.start = sheet.files.empty() ? kLeadInFrames : static_cast<Frame>(endOf(sheet.files.back()));
      if (endOf(file) > kDiscEnd) {
        error = where(n) + file.path.string() + " reaches" + tooLong;
        return std::nullopt;
      }
      sheet.files.push_back(file);
      // A FILE may come between a TRACK and its INDEX 01, as when INDEX 00 lies in the file
      // before; the INDEX 01 then counts from the new file.
      tracksInFile = 0;
    } else if (keyword == "TRACK") {
      if (sheet.files.empty()) {
        error = where(n) + "a TRACK before any FILE";
        return std::nullopt;
      }
      if (!indexed) {
        error = where(n) + "track " + std::to_string(sheet.toc.count()) + " has no INDEX 01";
        return std::nullopt;
      }
      auto given = number(word(1), 2);
      if (!given || static_cast<int>(*given) != sheet.toc.count() + 1) {
        error = where(n) + "tracks must be numbered 1, 2, 3 and so on";
        return std::nullopt;
      }
      // The start stays 0 until INDEX 01 gives it; `indexed` sees to it that no track is left that
      // way.
      sheet.toc.tracks.push_back(Track{static_cast<int>(*given), 0, upper(word(2)) == "AUDIO"});
      ++tracksInFile;
      trackOpen = true;
      indexed = false;
    } else if (keyword == "PREGAP" && trackOpen) {
      auto frames = parseMsf(word(1));
      if (!frames) {
        error = where(n) + "PREGAP needs a length as mm:ss:ff";
        return std::nullopt;
      }
      pregap += *frames;
    } else if (keyword == "INDEX" && trackOpen) {
      auto index = number(word(1), 2);
      auto offset = parseMsf(word(2));
      if (!offset) {
        error = where(n) + "INDEX needs a position as mm:ss:ff";
        return std::nullopt;
      }
      // Other indexes need a valid position but move nothing, so what follows an INDEX 00 still
      // belongs to the track before. An index that is no number is passed over here too.
      if (index != 1u) continue;
      // The silence of a PREGAP moves this file and every later one on.
      if (pregap > 0) {
        // A file is read as one unbroken run of sectors, so silence can go before it but not into
        // its middle.
        if (tracksInFile > 1) {
          error = where(n) + "a PREGAP is only read before the first track of a file";
          return std::nullopt;
        }
        if (endOf(sheet.files.back()) + pregap > kDiscEnd) {
          error = where(n) + "the PREGAP puts track " + std::to_string(sheet.toc.count()) + tooLong;
          return std::nullopt;
        }
        // With the file at 150, a PREGAP of 00:02:00 moves it to 300, and INDEX 01 at 00:00:00
        // starts the track there. Frames 150 to 299 now lie in no file and read as silence.
        sheet.files.back().start += static_cast<Frame>(pregap);
        pregap = 0;
      }
      Frame start = sheet.files.back().start + *offset;
      // The current track is already the last in the list, so the one before it is at size - 2.
      // Equal starts are refused too, as a track would have no length.
      if (sheet.toc.count() > 1 && start <= sheet.toc.tracks[sheet.toc.tracks.size() - 2].start) {
        error = where(n) + "track " + std::to_string(sheet.toc.count()) + " starts before the track before it";
        return std::nullopt;
      }
      sheet.toc.tracks.back().start = start;
      indexed = true;
    }
  }
  if (sheet.toc.tracks.empty() || !indexed) {
    error = cue.string() + (sheet.toc.tracks.empty() ? " lists no track" : " ends in a track without INDEX 01");
    return std::nullopt;
  }
  // There is a file here for certain: a TRACK is refused before any FILE, and a sheet without
  // tracks has just been turned away.
  sheet.toc.leadOut = static_cast<Frame>(endOf(sheet.files.back()));
  // Starts rise from track to track, so looking at the last one covers them all.
  if (sheet.toc.leadOut <= sheet.toc.tracks.back().start) {
    error = cue.string() + ": the disc ends before its last track starts (is a file short?)";
    return std::nullopt;
  }
  return sheet;
}

std::unique_ptr<SectorReader> makeMultiFileReader(const MultiFileSheet& sheet) {
  return std::make_unique<MultiFileReader>(sheet);
}

}  // namespace rd::mci::cdio
