// A large catalogue costs only the section read: the file is read in pieces, its header found
// wherever the pieces cut it, only that section stays in memory, another program's edit is
// seen in any section, and a write leaves every other byte of the file as it was.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/api/kernel.h"
#include "platform/profile/cache.h"
#include "windows_dir.h"

using namespace std::string_literals;

namespace {

constexpr std::size_t kPiece = 64 * 1024;  // what the file is read in

class ProfileSection : public WindowsDirTest {
 protected:
  // Discs as the player leaves them, `count` of them.
  static std::string catalogue(int count) {
    std::string text;
    for (int d = 0; d < count; ++d) {
      std::string n = std::to_string(d);
      text += "[" + n + "]\r\ntitle=Album " + n + "\r\nartist=Artist " + n + "\r\nnumtracks=3\r\n";
      for (int t = 0; t < 3; ++t) text += std::to_string(t) + "=Song " + std::to_string(t) + " of " + n + "\r\n";
    }
    return text;
  }
};

TEST_F(ProfileSection, LargeFileKeepsOnlyTheSectionRead) {
  const std::string file = catalogue(40000);  // some 5 MB
  ASSERT_GT(file.size(), 4'000'000u);
  put("cdplayer.ini", file);
  EXPECT_EQ(read("39999", "title"), "Album 39999");
  EXPECT_EQ(read("39999", "artist"), "Artist 39999");
  EXPECT_LT(rd::profile::cache::footprint(), 1024u) << "more than the section is kept";
  EXPECT_EQ(read("20000", "2"), "Song 2 of 20000");
  EXPECT_LT(rd::profile::cache::footprint(), 1024u);
  EXPECT_EQ(read("40000", "title"), "(none)");  // a disc not in the file
  EXPECT_LT(rd::profile::cache::footprint(), 1024u);

  char names[64];
  GetPrivateProfileStringA(nullptr, nullptr, "", names, sizeof names, "cdplayer.ini");
  EXPECT_EQ(std::string(names, 8), "0\0001\0002\0003\0"s);
  EXPECT_LT(rd::profile::cache::footprint(), 1024u) << "the list of sections is kept";

  ASSERT_TRUE(WritePrivateProfileStringA("39999", "Genre", "Jazz", "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("20000", "title", "Renamed", "cdplayer.ini"));
  EXPECT_LT(rd::profile::cache::footprint(), 1024u);
  flush();
  EXPECT_LT(rd::profile::cache::footprint(), 1024u) << "the file is held for the write";
  std::string expected = file;
  expected.replace(expected.find("title=Album 20000"), 17, "title=Renamed");
  expected.insert(expected.find("\r\n", expected.find("2=Song 2 of 39999")) + 2, "Genre=Jazz\r\n");
  EXPECT_EQ(contents("cdplayer.ini"), expected);
}

// Where the pieces cut the header line, the blanks before it, or the line before it.
TEST_F(ProfileSection, HeaderFoundWhereverThePiecesCutTheFile) {
  struct Case {
    const char* name;
    std::string before;  // what stands before the header line, from a filler line up to 64 KB
    std::string header;
    long at;             // where the header line starts, against the end of the first piece
    bool isHeader = true;
  };
  const std::string longName(kPiece + 10, 'n');
  const Case cases[] = {
      {"header at the cut", "", "[d]", 0},
      {"bracket before the cut, name after", "", "[d]", -1},
      {"cut between the header's CR and LF", "", "[d]", -4},
      {"header just after the cut", "", "[d]", 1},
      {"blanks before the bracket across the cut", "", "  \t [d]", -2},
      {"blanks after the cut", "", " \t[d]", 0},
      {"bracket in a value before the cut", "x=[d]\r\n", "[d]", 0},
      {"header longer than a piece", "", "[" + longName + "]", -5},
      {"bracket after a letter before the cut", "", "x[d]", -1, false},
      {"bracket after a blank after a letter before the cut", "", "x [d]", -2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A filler line, so that the header starts at kPiece + at.
    std::size_t fillerEnd = kPiece + c.at - c.before.size();
    std::string file = "[other]\r\n;" + std::string(fillerEnd - 9 - 3, 'f') + "\r\n" + c.before;
    ASSERT_EQ(file.size(), kPiece + c.at);
    std::string name = c.header.substr(c.header.find('[') + 1, c.header.size() - c.header.find('[') - 2);
    file += c.header + "\r\ntitle=Blue Train\r\n[e]\r\ntitle=x\r\n";
    put("cdplayer.ini", file);
    rd::profile::cache::forget();
    if (!c.isHeader) {
      EXPECT_EQ(read(name.c_str(), "title"), "(none)");
      EXPECT_EQ(read("other", "title"), "Blue Train");
      continue;
    }
    EXPECT_EQ(read(name.c_str(), "title"), "Blue Train");
    EXPECT_EQ(read("e", "title"), "x");
    ASSERT_TRUE(WritePrivateProfileStringA(name.c_str(), "title", "Giant Steps", "cdplayer.ini"));
    std::string expected = file;
    expected.replace(expected.find("title=Blue Train"), 16, "title=Giant Steps");
    EXPECT_EQ(contents("cdplayer.ini"), expected);
  }
}

TEST_F(ProfileSection, AnotherProgramsEditInAnySectionIsSeen) {
  const std::string file = "[a]\r\ntitle=one\r\n" + catalogue(2000) + "[b]\r\ntitle=two\r\n";
  put("cdplayer.ini", file);
  ASSERT_EQ(read("b", "title"), "two");
  ASSERT_EQ(read("b", "title"), "two");  // from what was kept
  // In another section than the one kept.
  std::string edited = file;
  edited.replace(edited.find("title=one"), 9, "title=ONE");
  overwrite(edited);
  EXPECT_EQ(read("a", "title"), "ONE");
  // In the section kept, at the same size.
  edited.replace(edited.find("title=ONE"), 9, "title=1ne");
  overwrite(edited);
  EXPECT_EQ(read("a", "title"), "1ne");
  // A section of the same name put before it: the first one answers.
  overwrite("[A]\r\ntitle=first\r\n" + edited);
  EXPECT_EQ(read("a", "title"), "first");
  // And a write after such an edit keeps it.
  overwrite(edited);
  ASSERT_EQ(read("b", "title"), "two");
  edited.replace(edited.find("title=1ne"), 9, "title=uno");
  overwrite(edited);
  ASSERT_TRUE(WritePrivateProfileStringA("b", "artist", "John Coltrane", "cdplayer.ini"));
  EXPECT_EQ(contents("cdplayer.ini"), edited + "artist=John Coltrane\r\n");
}

// Sections of one burst written together, each in its place, a new one at the end of a
// file whose last line has no break; between them the bytes stay as they were.
TEST_F(ProfileSection, WriteKeepsEveryOtherByte) {
  const std::string middle = catalogue(3000);
  const std::string file = "; kept by hand\n\0odd\xFF\r\n[a]\nk=1\n  [B] ; two\r\nj=2\nstray\n"s + middle +
                           "[a]\nk=duplicate\n[c]\nlast=no break"s;
  put("cdplayer.ini", file);
  ASSERT_EQ(read("a", "k"), "1");
  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", "one", "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("b", "j", "two", "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("1500", "title", "Renamed", "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("new", "title", "Giant Steps", "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("a", "genre", "Jazz", "cdplayer.ini"));
  std::string expectedMiddle = middle;
  expectedMiddle.replace(expectedMiddle.find("title=Album 1500\r"), 16, "title=Renamed");
  EXPECT_EQ(contents("cdplayer.ini"), "; kept by hand\n\0odd\xFF\r\n[a]\nk=one\ngenre=Jazz\n  [B] ; two\r\nj=two\nstray\n"s +
                                          expectedMiddle + "[a]\nk=duplicate\n[c]\nlast=no break\n[new]\ntitle=Giant Steps\n"s);
  // A section removed in a burst, then written again: its next namesake takes the write.
  ASSERT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", "again", "cdplayer.ini"));
  EXPECT_EQ(read("a", "k"), "again");
  std::string after = *contents("cdplayer.ini");
  EXPECT_EQ(after.find("[a]\nk=one"), std::string::npos);
  EXPECT_NE(after.find("[a]\nk=again\n[c]"), std::string::npos);
}

}  // namespace
