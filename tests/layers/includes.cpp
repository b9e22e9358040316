/*
 * Finds source files and reads their includes as plain text, line by line, with no preprocessing,
 * so an include in an inactive #if branch counts too.
 */
#include "includes.h"

#include <algorithm>
#include <fstream>

namespace layers {

std::vector<std::filesystem::path> sourcesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the order of the reports stable.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> quotedIncludes(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // #  include "path"
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    at = line.find_first_not_of(" \t", at + 7);
    // Drops angle-bracket includes, and also #include_next, where an underscore follows the seven
    // letters matched above.
    if (at == std::string::npos || line[at] != '"') continue;
    const size_t end = line.find('"', at + 1);
    if (end != std::string::npos) out.push_back(line.substr(at + 1, end - at - 1));
  }
  return out;
}

bool writtenDown(const std::string& include) {
  if (include.empty() || include.front() == '/') return false;
  // Compares whole path components: "a/../b.h" is refused, while "a..b/c.h" passes.
  for (const auto& part : std::filesystem::path(include))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace layers
