/*
 * Collects the rows of the design document's layer table, then compares them by position with the
 * declared layers. Both sides are turned into the same "name: folders" text, so a difference in
 * name, folder or order shows up as unequal strings. A document that cannot be opened yields no
 * rows and is reported as having no table.
 */
#include "design.h"

#include <fstream>

namespace layers {
namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

void checkDesignTable(const Declaration& d, const std::filesystem::path& designFile, Problems& problems) {
  std::ifstream in(designFile);
  std::vector<Layer> rows;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // Any other "## " heading ends the section, so tables further down are not read.
    if (line.starts_with("## ")) inSection = line == "## The layers";
    if (!inSection || !line.starts_with("| ") || line.starts_with("|---") || line.starts_with("| Layer |")) continue;
    // The line starts with a bar, so searching from 1 finds the end of the first cell.
    const auto bar1 = line.find('|', 1), bar2 = line.find('|', bar1 + 1);
    if (bar2 == std::string::npos) continue;
    Layer row{trim(line.substr(1, bar1 - 1)), {}};
    const std::string cell = line.substr(bar1 + 1, bar2 - bar1 - 1);
    // Takes the text between pairs of backticks and ignores the rest: "`src/ui`, `platform/user`"
    // gives ui and platform/user.
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
      const size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string folder = cell.substr(open + 1, close - open - 1);
      row.folders.push_back(folder.starts_with("src/") ? folder.substr(4) : folder);
      open = close + 1;
    }
    rows.push_back(row);
  }
  if (rows.empty()) {
    problems.push_back(designFile.string() + ": no table under \"## The layers\"");
    return;
  }
  // Runs to the longer list, so a surplus row or layer is set against "(nothing)".
  for (size_t i = 0; i < std::max(rows.size(), d.layers.size()); ++i) {
    const std::string wanted = i < d.layers.size() ? d.layers[i].name + ": " + joined(d.layers[i].folders) : "(nothing)";
    const std::string found = i < rows.size() ? rows[i].name + ": " + joined(rows[i].folders) : "(nothing)";
    if (wanted != found)
      problems.push_back("docs/design.md, row " + std::to_string(i + 1) + " of the layers: \"" + found +
                         "\" where cmake/layers.txt declares \"" + wanted + "\"");
  }
}

}  // namespace layers
