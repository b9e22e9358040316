// What libcdio 2.1 reads wrongly in a CUE sheet, found before it plays noise: it takes the
// data from the BIN named like the sheet whatever the FILE line says, and it cannot read
// sheets with one FILE per track or with WAVE (or other compressed) files. Those of BINARY
// and WAVE files the drive reads itself (multifile.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mci/drive.h"

namespace rd::mci::cdio {

struct CueSheetCheck {
  std::string problem;     // empty: libcdio can play it
  bool bigEndian = false;  // FILE ... MOTOROLA: samples stored high byte first
};

// `binPath` is the file libcdio will read the sheet's data from.
CueSheetCheck checkCueSheet(const std::filesystem::path& cue, const std::filesystem::path& binPath);

// The last address a CD has (99:59:74): no track and no lead-out lies beyond it.
constexpr Frame kDiscEnd = 99 * kFramesPerMinute + 59 * kFramesPerSecond + 74;

// The words of a sheet line, split at any white space (a form feed or a vertical tab as
// well as a blank); a "quoted name" is one word, without its quotes. Every reader of a
// sheet splits its lines here, so that all of them see the same keywords.
std::vector<std::string> sheetWords(std::string_view line);

// A FILE line: FILE "name with blanks" TYPE, or FILE name TYPE (the type in upper case);
// nullopt for any other line. The name is empty when the line names no file.
struct FileLine {
  std::string name;
  std::string type;
};
std::optional<FileLine> parseFileLine(std::string_view line);

}  // namespace rd::mci::cdio
