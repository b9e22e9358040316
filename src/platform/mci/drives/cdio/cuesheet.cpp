/*
 * Decides whether libcdio can play a CUE sheet, and explains in words why not when it cannot. The
 * sheet is read line by line; each line is split into words, from which the FILE lines and the
 * first TRACK number are gathered. The checks then run from the sheet itself to the BIN beside it,
 * and the first that fails fills in the problem and ends the work. The byte order is set only for
 * a sheet that passes them all.
 */
#include "platform/mci/drives/cdio/cuesheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/audio/pcm.h"
#include "platform/mci/drives/cdio/sheetlines.h"

namespace rd::mci::cdio {
namespace {

constexpr std::uintmax_t kMaxSheetBytes = 1 << 20;  // a sheet of 99 tracks is a few kB

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char holds for non-ASCII bytes where
  // it is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The number at the start of `word` as libcdio reads it (sscanf's %d), if there is one.
std::optional<long> leadingNumber(const std::string& word) {
  char* end = nullptr;
  // Base 10 is given so that a leading zero does not mean octal: "08" is 8. Text after the digits
  // is ignored.
  long value = std::strtol(word.c_str(), &end, 10);
  if (end == word.c_str()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::string> sheetWords(std::string_view line) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  std::vector<std::string> words;
  std::size_t at = line.find_first_not_of(kSpace);
  while (at != std::string_view::npos) {
    std::size_t end;
    if (line[at] == '"') {
      // An unclosed name runs to the end of the line.
      std::size_t close = line.find('"', at + 1);
      // `end` lies past the closing quote, so the next search does not take it for an opening one.
      // For FILE "a b.bin" BINARY the words are FILE, a b.bin and BINARY; a pair of quotes with
      // nothing between gives an empty word.
      end = close == std::string_view::npos ? line.size() : close + 1;
      words.emplace_back(line.substr(at + 1, (close == std::string_view::npos ? line.size() : close) - at - 1));
    } else {
      // The last word has no space after it: npos is cut down to the line's length.
      end = std::min(line.find_first_of(kSpace, at), line.size());
      words.emplace_back(line.substr(at, end - at));
    }
    at = line.find_first_not_of(kSpace, end);
  }
  return words;
}

std::optional<FileLine> parseFileLine(std::string_view line) {
  std::vector<std::string> words = sheetWords(line);
  if (words.empty() || upper(words[0]) != "FILE") return std::nullopt;
  FileLine file;
  if (words.size() > 1) file.name = words[1];
  if (words.size() > 2) file.type = upper(words[2]);
  return file;
}

CueSheetCheck checkCueSheet(const std::filesystem::path& cue, const std::filesystem::path& binPath) {
  CueSheetCheck check;
  std::error_code ec;
  // The size is asked before any line is read, so that a BIN passed by mistake is refused without
  // being loaded.
  auto size = std::filesystem::file_size(cue, ec);
  if (ec) {
    check.problem = "cannot read the CUE sheet " + cue.string() + ": " + ec.message();
    return check;
  }
  if (size > kMaxSheetBytes) {
    check.problem = cue.string() + " is not a CUE sheet (far too long for one)";
    return check;
  }
  std::vector<FileLine> files;
  std::optional<std::string> firstTrack;
  for (const std::string& line : sheetLines(cue)) {
    if (auto file = parseFileLine(line)) files.push_back(*file);
    std::vector<std::string> words = sheetWords(line);
    // Only the first TRACK line with a word after it counts; the numbering of later tracks is not
    // looked at.
    if (!firstTrack && words.size() > 1 && upper(words[0]) == "TRACK") firstTrack = words[1];
  }
  if (files.empty()) {
    check.problem = cue.string() + " is not a CUE sheet libcdio can read (it has no FILE line)";
    return check;
  }
  if (files.size() > 1) {
    check.problem = cue.string() + " lists " + std::to_string(files.size()) +
                    " FILEs (one per track); libcdio 2.1 reads such sheets wrongly. Join the tracks into one "
                    "BIN named " + binPath.filename().string() + " and list it in one FILE line";
    return check;
  }
  // libcdio stores a track at its number less the first one's, counted from 1: a sheet
  // that begins at another number writes before its table (at 66 and above past it).
  if (firstTrack && leadingNumber(*firstTrack).value_or(1) != 1) {
    check.problem = cue.string() + " begins with track " + *firstTrack +
                    "; libcdio 2.1 reads only sheets whose tracks are numbered from 01";
    return check;
  }
  // Exactly one FILE is left here, as none and several have both returned above.
  const FileLine& file = files.front();
  if (file.type != "BINARY" && file.type != "MOTOROLA") {
    check.problem = cue.string() + " names a " + (file.type.empty() ? std::string("file of no type") : file.type + " file") +
                    " (" + file.name + "); only raw CD sectors (BINARY) can be played: convert it to a BIN named " +
                    binPath.filename().string();
    return check;
  }
  if (!std::filesystem::is_regular_file(binPath, ec)) {
    check.problem = "libcdio 2.1 reads the data of " + cue.filename().string() + " from " + binPath.string() +
                    ", which is missing" +
                    (file.name != binPath.filename().string() ? " (the sheet names " + file.name + ")" : std::string()) +
                    ": name the BIN like the CUE sheet";
    return check;
  }
  // A partial last sector counts as a whole one, hence the rounding up. The lead-in is added
  // because kDiscEnd is an absolute address: an end at exactly 99:59:74 (frame 449999) still
  // passes.
  if (auto bytes = std::filesystem::file_size(binPath, ec); !ec && kLeadInFrames + (bytes + audio::kBytesPerSector - 1) / audio::kBytesPerSector > kDiscEnd) {
    check.problem = binPath.string() + " is longer than a CD can be (99:59:74)";
    return check;
  }
  check.bigEndian = file.type == "MOTOROLA";
  return check;
}

}  // namespace rd::mci::cdio
