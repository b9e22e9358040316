// A sheet's lines as the CUE readers see them, whatever the breaks and bytes.
#include "platform/mci/drives/cdio/sheetlines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Each text goes through a real file. The cases fix the rules: a CR is dropped only right before a
// LF, and a break at the very end adds no empty line after it.
TEST(SheetLines, SplitsAtEveryBreakAndKeepsEveryByte) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string longLine(40000, 'x');  // longer than one read
  const Case cases[] = {
      {"empty", "", {}},
      {"unix breaks", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\n", {"FILE \"a.bin\" BINARY", "TRACK 01 AUDIO"}},
      {"dos breaks", "A\r\nB\r\n", {"A", "B"}},
      {"last line without a break", "A\nB", {"A", "B"}},
      {"blank lines stay", "\n\nA\n\r\n", {"", "", "A", ""}},
      {"a lone CR inside a line stays", "A\rB\n", {"A\rB"}},
      {"NUL and high bytes", std::string("A\0B\n\xff\n", 6), {std::string("A\0B", 3), "\xff"}},
      {"a line longer than one read", longLine + "\nE", {longLine, "E"}},
  };
  // The process id keeps test processes running at the same time from sharing the file.
  const std::string path = ::testing::TempDir() + "sheetlines-" + std::to_string(::getpid()) + ".cue";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Binary mode keeps the breaks as written. The temporary stream closes at the end of this
    // statement, so the text is on file before sheetLines opens it.
    std::ofstream(path, std::ios::binary) << c.text;
    EXPECT_EQ(rd::mci::cdio::sheetLines(path), c.lines);
  }
  std::remove(path.c_str());
}

TEST(SheetLines, AFileThatCannotBeReadHasNoLines) {
  EXPECT_TRUE(rd::mci::cdio::sheetLines("/nonexistent/folder/disc.cue").empty());
}

}  // namespace
