// What libcdio 2.1 reads wrongly in a CUE sheet, found before it plays noise: it takes the
// data from the BIN named like the sheet whatever the FILE line says, and it cannot read
// sheets with one FILE per track or with WAVE (or other compressed) files. Those of BINARY
// and WAVE files the drive reads itself (multifile.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rd::mci::cdio {

struct CueSheetCheck {
  std::string problem;     // empty: libcdio can play it
  bool bigEndian = false;  // FILE ... MOTOROLA: samples stored high byte first
};

// `binPath` is the file libcdio will read the sheet's data from.
CueSheetCheck checkCueSheet(const std::filesystem::path& cue, const std::filesystem::path& binPath);

// A FILE line: FILE "name with blanks" TYPE, or FILE name TYPE (the type in upper case).
struct FileLine {
  std::string name;
  std::string type;
};
std::optional<FileLine> parseFileLine(const std::string& line);

}  // namespace rd::mci::cdio
