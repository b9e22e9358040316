/*
 * Checks how parseOptions turns a command line into a mode, a help file and a snapshot path. The
 * cases hold only the arguments, and parse() puts a program name in front as main would receive
 * it. A command line that cannot be used comes back as Mode::Usage with a problem text.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rd::helpviewer::Mode;
using rd::helpviewer::Options;

// Works on its own copy of the list. Unlike main's argv the array has no null pointer at its end,
// so the parser has to go by the count.
Options parse(std::vector<const char*> args) {
  args.insert(args.begin(), "rondisk-helpviewer");
  return rd::helpviewer::parseOptions(static_cast<int>(args.size()), args.data());
}

struct Case {
  std::vector<const char*> args;
  Mode mode;
  std::string file;
  std::string snapshot;
};

// Options count before and after the file name. Help and version win over a file given earlier,
// which is then left empty.
TEST(HelpViewerOptions, CommandLines) {
  const Case cases[] = {
      {{"rondisk.hlp"}, Mode::Show, "rondisk.hlp", ""},
      {{"--text", "/x/rondisk.hlp"}, Mode::Text, "/x/rondisk.hlp", ""},
      {{"/x/rondisk.hlp", "--text"}, Mode::Text, "/x/rondisk.hlp", ""},
      {{"--snapshot", "out.png", "rondisk.hlp"}, Mode::Snapshot, "rondisk.hlp", "out.png"},
      {{"--", "--text"}, Mode::Show, "--text", ""},  // a file whose name looks like an option
      {{"-"}, Mode::Show, "-", ""},
      {{"--help"}, Mode::Help, "", ""},
      {{"rondisk.hlp", "-h"}, Mode::Help, "", ""},
      {{"--version"}, Mode::Version, "", ""},
      {{"rondisk.hlp", "--version"}, Mode::Version, "", ""},
  };
  for (const Case& c : cases) {
    Options o = parse(c.args);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(o.file, c.file);
    EXPECT_EQ(o.snapshot, c.snapshot);
  }
}

TEST(HelpViewerOptions, UnusableCommandLinesSayWhy) {
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"--text"},
      {"a.hlp", "b.hlp"},
      {"--snapshot"},
      {"--snapshot", "", "a.hlp"},
      {"--text", "--snapshot", "x.png", "a.hlp"},
      {"--print", "a.hlp"},
      {""},
  };
  for (const auto& args : cases) {
    Options o = parse(args);
    EXPECT_EQ(o.mode, Mode::Usage) << args.size() << " arguments";
    EXPECT_FALSE(o.problem.empty());
  }
}

}  // namespace
