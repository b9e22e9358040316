#include "platform/kernel/commandline.h"

#include <filesystem>

#include "platform/kernel/paths.h"

namespace rd::paths {

std::string windowsCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& arg : args) {
    std::string word = arg;
    std::error_code ec;
    bool linuxPath = !arg.empty() && (arg[0] == '/' || arg.rfind("./", 0) == 0 || arg.rfind("../", 0) == 0 ||
                                      std::filesystem::exists(arg, ec));
    if (linuxPath) word = toWindows(std::filesystem::absolute(arg, ec));
    if (word.find(' ') != std::string::npos) word = "\"" + word + "\"";
    line += (line.empty() ? "" : " ") + word;
  }
  return line;
}

}  // namespace rd::paths
