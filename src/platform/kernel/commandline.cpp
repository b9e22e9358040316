#include "platform/kernel/commandline.h"

#include <filesystem>

#include "platform/kernel/paths.h"

namespace rd::paths {
namespace {

// Quoted as the Microsoft C runtime splits a command line: an empty word, or one with
// blanks or quotes, goes in quotes; a quote inside is \", and backslashes before a quote
// (or before the closing one) are doubled. Others pass as they are.
std::string quoteWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string out = "\"";
  std::size_t slashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

}  // namespace

std::string windowsCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& arg : args) {
    std::string word = arg;
    std::error_code ec;
    bool linuxPath = !arg.empty() && (arg[0] == '/' || arg.rfind("./", 0) == 0 || arg.rfind("../", 0) == 0 ||
                                      std::filesystem::exists(arg, ec));
    if (linuxPath) word = toWindows(std::filesystem::absolute(arg, ec));
    line += (line.empty() ? "" : " ") + quoteWord(word);
  }
  return line;
}

}  // namespace rd::paths
