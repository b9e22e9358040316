// A CUE sheet's lines, read without C++ streams: a stream sets up the C++ locale, whose
// tables stay in the process's memory for the whole run for the sake of a few lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rd::mci::cdio {

// The lines without their breaks ("\n" or "\r\n"); a last line without a break counts,
// an unreadable file has none.
std::vector<std::string> sheetLines(const std::filesystem::path& file);

}  // namespace rd::mci::cdio
