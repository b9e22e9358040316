// What a cdrdao TOC file or a Nero image must look like before libcdio 2.1 parses it:
// its parsers trust their input (a TRACK line without a mode, or a MODE2 track it must
// measure by its file, ends in a division by zero, a Nero chunk of the wrong size in an assertion or a read past the buffer), so a broken
// image is refused here with a reason, as a broken CUE sheet is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rd::mci::cdio {

// The largest TOC file the check reads, and the most tracks libcdio has room for.
constexpr std::uintmax_t kMaxTocBytes = 1 << 20;
constexpr int kMaxTracks = 99;

// Empty when `text` is a TOC file that libcdio can parse; else what is wrong, with the
// line it is on.
std::string checkTocText(std::string_view text);
// The files such a TOC names (FILE, AUDIOFILE, DATAFILE), in order, as it spells them.
std::vector<std::string> tocDataFiles(std::string_view text);

// Reads `size` bytes at `offset` of an image into `out`; false when it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t size, char* out)>;

// Whether an image of `fileSize` bytes ends as a Nero image does ("NERO" or "NER5").
bool looksLikeNrg(std::uint64_t fileSize, const ReadAt& read);
// Empty when the chunks at the end of the Nero image are whole and each of a size and
// kind libcdio reads; else what is wrong.
std::string checkNrg(std::uint64_t fileSize, const ReadAt& read);

// The same on an image held in memory.
ReadAt readFromMemory(std::string_view bytes);

}  // namespace rd::mci::cdio
