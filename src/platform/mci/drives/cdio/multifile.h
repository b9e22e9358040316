// CUE sheets as rippers write them, with one FILE per track (BINARY, or WAVE of CD audio),
// which libcdio reads only one file of. The sheet is read here into the disc's table of
// contents, the files laid end to end as one disc (PREGAP adds silence between them), so
// that its tracks start where a single-BIN sheet of the same disc has them (and its disc
// id is the same); the drive's sector reader takes each sector from its file, with no
// copy of the whole disc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mci/drive.h"
#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci::cdio {

struct SheetFile {
  std::filesystem::path path;
  std::uint64_t dataOffset = 0;  // where the sectors start (after a WAVE file's header)
  std::uint64_t dataBytes = 0;
  Frame start = 0;               // absolute frame of its first sector on the disc
};

struct MultiFileSheet {
  std::vector<SheetFile> files;
  TableOfContents toc;
};

// Whether `cue` is a CUE sheet (.cue) for this reader: more than one FILE, or a WAVE one.
// The others (one BINARY or MOTOROLA file), and every other path, are libcdio's.
bool needsMultiFileReader(const std::filesystem::path& cue);

// nullopt, with `error` in words a user can act on, when the sheet or a file cannot be used.
std::optional<MultiFileSheet> readMultiFileSheet(const std::filesystem::path& cue, std::string& error);

std::unique_ptr<SectorReader> makeMultiFileReader(const MultiFileSheet& sheet);

}  // namespace rd::mci::cdio
