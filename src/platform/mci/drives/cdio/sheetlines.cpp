/*
 * Slurps the file in binary mode and cuts the text at line feeds; the file handle closes itself on
 * return.
 */
#include "platform/mci/drives/cdio/sheetlines.h"

#include <cstdio>
#include <memory>

namespace rd::mci::cdio {

std::vector<std::string> sheetLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return lines;
  std::string text;
  char buffer[16384];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) text.append(buffer, n);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // For "a\nb" the steps go 0, 2, 4: the last one passes the text's end and stops the loop.
    at = end + 1;
  }
  return lines;
}

}  // namespace rd::mci::cdio
