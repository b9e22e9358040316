/*
 * Turns the argument list into an Options value in a single pass from left to right. The pass
 * stops at the first error or the first request for help or version, so whichever stands earlier
 * decides the result. Otherwise the mode stays Show unless an option changes it, and one file name
 * is required.
 */
#include "options.h"

#include <string_view>

namespace rd::helpviewer {

const char kUsage[] =
    "usage: rondisk-helpviewer [--text | --snapshot PNG] FILE\n"
    "Shows a Rondisk help file (HTML or Markdown text, such as rondisk.hlp) in a window.\n"
    "\n"
    "  --text          print the document as plain text and exit\n"
    "  --snapshot PNG  draw the window into the picture file PNG and exit\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

namespace {

Options usage(std::string problem) {
  Options o;
  o.mode = Mode::Usage;
  o.problem = std::move(problem);
  return o;
}

}  // namespace

Options parseOptions(int argc, const char* const* argv) {
  Options o;
  o.mode = Mode::Show;
  bool haveFile = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    // A lone "-" is too short to be an option and is taken as a file name, as is any word after
    // "--".
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h" || arg == "--version") {
        // A fresh Options drops whatever mode or file was gathered before this word.
        Options answer;
        answer.mode = arg == "--version" ? Mode::Version : Mode::Help;
        return answer;
      } else if (arg == "--text" || arg == "--snapshot") {
        // Also refuses a repeated option: after one --text the mode is no longer Show.
        if (o.mode != Mode::Show) return usage("--text and --snapshot cannot be combined");
        if (arg == "--text") {
          o.mode = Mode::Text;
        } else {
          if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) return usage("--snapshot needs the name of a PNG file");
          o.mode = Mode::Snapshot;
          // Steps over the picture's name, so that the loop does not take it for the help file.
          o.snapshot = argv[++i];
        }
      } else {
        return usage("unknown option " + std::string(arg));
      }
      continue;
    }
    if (haveFile) return usage("only one help file can be shown");
    if (arg.empty()) return usage("the help file's name is empty");
    o.file = std::string(arg);
    haveFile = true;
  }
  if (!haveFile) return usage("no help file given");
  return o;
}

}  // namespace rd::helpviewer
