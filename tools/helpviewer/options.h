// The viewer's command line: what to show and how.
#pragma once

#include <string>

namespace rd::helpviewer {

enum class Mode {
  Show,      // the window, until the user closes it
  Text,      // the document as plain text on standard output
  Snapshot,  // the window drawn into a PNG file
  Help,      // the usage text on standard output
  Version,   // the version on standard output
  Usage,     // a command line we cannot use: the usage text on standard error
};

struct Options {
  Mode mode = Mode::Usage;
  std::string file;      // the help file
  std::string snapshot;  // the PNG to write in Snapshot mode
  std::string problem;   // what was wrong with the command line, in Usage mode
};

extern const char kUsage[];

Options parseOptions(int argc, const char* const* argv);

}  // namespace rd::helpviewer
