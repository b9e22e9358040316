// The include check: every quoted include of src/, tools/, tests/, fuzz/ and bench/ is
// written as a path down from a root the file may use, and names a header of a layer the
// file's library (or target) builds on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "declaration.h"

namespace layers {

// The sources (.h, .cpp) below a folder, sorted.
std::vector<std::filesystem::path> sourcesBelow(const std::filesystem::path& folder);
// The quoted includes of a file, in order.
std::vector<std::string> quotedIncludes(const std::filesystem::path& file);
// Whether an include is written as a path down: no "..", no "./", not absolute.
bool writtenDown(const std::string& include);

void checkSourceIncludes(const Declaration& declaration, const std::filesystem::path& project,
                         Problems& problems);
// `targets` is what cmake/layers.cmake wrote of the targets outside src/.
void checkOutsideIncludes(const Declaration& declaration, const std::filesystem::path& project,
                          const std::filesystem::path& targets, Problems& problems);

}  // namespace layers
