// The Windows command line made from the Linux arguments: read back by the rules a
// Windows program splits its command line with, it gives as many arguments as there were,
// and each that is no Linux path comes back byte for byte.
#include "platform/kernel/commandline.h"
#include "support.h"

namespace {

// The splitting rules of the Microsoft C runtime: blanks separate, quotes group, 2n
// backslashes before a quote give n and the quote counts, 2n+1 give n and a literal quote.
std::vector<std::string> splitWindows(const std::string& line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      std::size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') ++slashes, ++i;
      if (i < line.size() && line[i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2) {
          arg += '"';
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, '\\');
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 16; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (args.size() < 16) args.push_back(current);
  std::string line = rd::paths::windowsCommandLine(args);
  rd::fuzz::require(line.find('\0') == std::string::npos, "a NUL in the command line");
  std::vector<std::string> back = splitWindows(line);
  rd::fuzz::require(back.size() == args.size(), "the command line splits into another number of arguments");
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool path = back[i].rfind("Z:\\", 0) == 0 || back[i].rfind("C:\\WINDOWS", 0) == 0;
    rd::fuzz::require(path || back[i] == args[i], "an argument changed on its way through the command line");
  }
  return 0;
}
