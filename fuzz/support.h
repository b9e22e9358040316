// What the fuzz targets share: the input cut into pieces, a private folder for the files
// a target must write, and a check that stops the run with the input's name on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rd::fuzz {

// The input split at NUL bytes, into at most `count` pieces (the last takes the rest).
std::vector<std::string> pieces(const std::uint8_t* data, std::size_t size, std::size_t count);

// A folder of this process's own, made at the first call and removed at exit; targets
// overwrite their files in it.
const std::filesystem::path& scratch();

void writeFile(const std::filesystem::path& file, std::string_view bytes);

// Aborts (libFuzzer then keeps the input) when `ok` is false.
void require(bool ok, const char* what);

}  // namespace rd::fuzz

// Each target defines this, as libFuzzer calls it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
