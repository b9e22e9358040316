// The whole-file view, and files no reader should trip over.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/kernel.h"
#include "platform/profile/profile.h"
#include "windows_dir.h"

using namespace std::string_literals;

namespace {

// Writes small profile files into the fixture's fresh folder and compares what readAll returns
// with the section list expected. The last case reads the same file through the
// GetPrivateProfileStringA calls as well, so both views must agree on where sections and entries
// end.
class ReadAll : public WindowsDirTest {};

// A line before the first header, a comment and a line without an equals sign yield no entry.
// Blanks and quotes around a value go, "[FF]" and "[ff]" stay two sections, and a repeated key
// keeps both its entries.
TEST_F(ReadAll, SectionsAndEntriesInFileOrder) {
  put("t.ini",
      "x=before any section\r\n"
      "; comment\r\n"
      "[ FF ]\r\n"
      " title = \"A B\" \r\n"
      "junk\r\n"
      "Genre=\r\n"
      "[ff]\r\n"
      "title=again\r\n"
      "title=twice\r\n"
      "[empty]");
  using Entries = std::vector<std::pair<std::string, std::string>>;
  auto all = rd::profile::readAll(path("t.ini"));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, "FF");
  EXPECT_EQ(all[0].entries, (Entries{{"title", "A B"}, {"Genre", ""}}));
  EXPECT_EQ(all[1].name, "ff");
  EXPECT_EQ(all[1].entries, (Entries{{"title", "again"}, {"title", "twice"}}));
  EXPECT_EQ(all[2].name, "empty");
  EXPECT_TRUE(all[2].entries.empty());
}

TEST_F(ReadAll, MissingFileHasNoSections) { EXPECT_TRUE(rd::profile::readAll(path("none.ini")).empty()); }

TEST_F(ReadAll, NulBytesAndOverlongLinesAreSurvived) {
  const std::string longValue(1 << 20, 'x');
  // The s suffix keeps the embedded NULs, at which a plain literal would end.
  const std::string file = "[s]\nk=ab\0cd\n[t\0u]\nlong="s + longValue + "\n\0\0\0\nafter=1\n"s;
  put("t.ini", file);

  char buffer[255];
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer, sizeof buffer, "t.ini"), 2u);
  EXPECT_STREQ(buffer, "ab");
  // "[t" has no closing bracket before the NUL, so it opens no section.
  EXPECT_EQ(GetPrivateProfileStringA("s", "long", "", buffer, sizeof buffer, "t.ini"), 254u);
  EXPECT_EQ(std::string(buffer), longValue.substr(0, 254));
  EXPECT_EQ(GetPrivateProfileStringA("s", "after", "", buffer, sizeof buffer, "t.ini"), 1u);

  auto all = rd::profile::readAll(path("t.ini"));
  ASSERT_EQ(all.size(), 1u);
  // The three are k, long and after; the line of NULs adds none.
  EXPECT_EQ(all[0].entries.size(), 3u);

  // A write elsewhere in the file keeps the odd bytes.
  ASSERT_TRUE(WritePrivateProfileStringA("s", "after", "2", "t.ini"));
  std::string expected = file;
  expected.replace(expected.find("after=1"), 7, "after=2");
  EXPECT_EQ(contents("t.ini"), expected);
}

}  // namespace
