#include "includes.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layers {

std::vector<std::filesystem::path> sourcesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> quotedIncludes(const std::filesystem::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]*)\")");
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  }
  return out;
}

bool writtenDown(const std::string& include) {
  if (include.empty() || include.front() == '/') return false;
  for (const auto& part : std::filesystem::path(include))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace layers
