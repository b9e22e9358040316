// INI files as the profile functions see them, for callers that want a whole file at
// once (the scenario runner compares catalogue contents with it).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rd::profile {

struct Section {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;
};

// Every section and key=value line of the file at a Linux path, in file order, names and
// values trimmed and values unquoted as GetPrivateProfileStringA returns them. Duplicate
// sections and keys appear as often as the file has them. A missing or unreadable file
// gives no sections.
std::vector<Section> readAll(const std::filesystem::path& file);

}  // namespace rd::profile
