// Writing: what the file holds afterwards, byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/base/trace.h"
#include "windows_dir.h"

using namespace std::string_literals;

namespace {

// Checks single profile writes from a table, then the behaviour that one row cannot express. Each
// row gives the file before, one call's arguments and the bytes expected after; WriteFile plays
// the row against t.ini in a fresh folder. An absent before means that no file is put there, and
// an absent after that none may exist once the call is done. The WriteCalls tests cover several
// writes in a row, refused arguments and the trace lines.
struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // t.ini before the call; nullopt: no file
  const char* section;
  const char* key;
  const char* value;
  std::optional<std::string> after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WriteCase. Failures then show the row's name.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteFile : public WindowsDirTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteFile, LeavesExpectedBytes) {
  const WriteCase& c = GetParam();
  if (c.before) put("t.ini", *c.before);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, "t.ini"), TRUE);
  // contents() flushes before it reads, so a write still held in memory counts. It gives nullopt
  // for a missing file, which is how DeleteInMissingFileCreatesNothing shows that no file was
  // made.
  EXPECT_EQ(contents("t.ini"), c.after);
}

// The blanks around Title, and the comment and empty line after artist, make the place of an edit
// visible: a new Genre line lands after artist and before "; checked 1998". It must stay defined
// above kWriteCases, whose initialisation copies it.
const std::string kCatalogue =
    "; discs met so far\r\n"
    "[1C0F5A3]\r\n"
    "  Title = Blue Train  \r\n"
    "artist=John Coltrane\r\n"
    "; checked 1998\r\n"
    "\r\n"
    "[Other]\r\n"
    "title=x\r\n";

// A null value deletes the key and a null key the whole section, whatever the value says. Added
// lines take the file's first line break: in "[a]\nx=1\r\n" the new k=v ends in \n although the
// line before it ends in \r\n. With no break anywhere, as in "[a]", CRLF is used. A replaced line
// keeps its own break, or its lack of one. Among duplicate sections or keys the first is changed.
const WriteCase kWriteCases[] = {
    {"NewFileIsCrlf", std::nullopt, "1C0F5A3", "title", "A", "[1C0F5A3]\r\ntitle=A\r\n"s},
    {"NewFileEmptyValue", std::nullopt, "s", "k", "", "[s]\r\nk=\r\n"s},
    {"ReplaceInPlaceKeepsFileSpelling", kCatalogue, "1c0f5a3", "TITLE", "Giant Steps",
     "; discs met so far\r\n[1C0F5A3]\r\nTitle=Giant Steps\r\nartist=John Coltrane\r\n"
     "; checked 1998\r\n\r\n[Other]\r\ntitle=x\r\n"s},
    {"NewKeyAfterLastKeyLine", kCatalogue, "1C0F5A3", "Genre", "Jazz",
     "; discs met so far\r\n[1C0F5A3]\r\n  Title = Blue Train  \r\nartist=John Coltrane\r\nGenre=Jazz\r\n"
     "; checked 1998\r\n\r\n[Other]\r\ntitle=x\r\n"s},
    {"NewSectionAtEnd", kCatalogue, "FF", "title", "A", kCatalogue + "[FF]\r\ntitle=A\r\n"},
    {"EmptyValueWritesKey", kCatalogue, "Other", "title", "",
     "; discs met so far\r\n[1C0F5A3]\r\n  Title = Blue Train  \r\nartist=John Coltrane\r\n"
     "; checked 1998\r\n\r\n[Other]\r\ntitle=\r\n"s},
    {"LfKept", "[a]\nx=1\n"s, "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"s},
    {"LfKeptForNewKey", "[a]\nx=1\n\n[b]\n"s, "a", "k", "v", "[a]\nx=1\nk=v\n\n[b]\n"s},
    {"FirstLineBreakDecides", "[a]\nx=1\r\n"s, "a", "k", "v", "[a]\nx=1\r\nk=v\n"s},
    {"ReplacedLineKeepsItsBreak", "[a]\r\nk=1\nj=2\r\n"s, "a", "k", "9", "[a]\r\nk=9\nj=2\r\n"s},
    {"EmptySectionGetsKeyAfterHeader", "[a]\r\n[b]\r\nk=1\r\n"s, "a", "k", "v", "[a]\r\nk=v\r\n[b]\r\nk=1\r\n"s},
    {"NoBreakAtEndNewSection", "[a]\nx=1"s, "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"s},
    {"NoBreakAtEndNewKey", "[a]\r\nx=1"s, "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"s},
    {"NoBreakAnywhereUsesCrlf", "[a]"s, "a", "k", "v", "[a]\r\nk=v\r\n"s},
    {"NoBreakAtEndReplaceKeepsNone", "[a]\nk=1"s, "a", "k", "2", "[a]\nk=2"s},
    {"FirstDuplicateSectionWritten", "[a]\nk=1\n[A]\nk=2\n"s, "a", "k", "9", "[a]\nk=9\n[A]\nk=2\n"s},
    {"NewKeyGoesToFirstDuplicate", "[a]\nk=1\n[A]\nk=2\n"s, "A", "j", "3", "[a]\nk=1\nj=3\n[A]\nk=2\n"s},
    {"FirstDuplicateKeyWritten", "[a]\nk=1\nK=2\n"s, "a", "k", "9", "[a]\nk=9\nK=2\n"s},
    {"UnknownLinesKept", "stray\r\nx=0\r\n[a]\r\n[broken\r\n# hash\r\nk=1\r\n  \t\r\n"s, "a", "k", "2",
     "stray\r\nx=0\r\n[a]\r\n[broken\r\n# hash\r\nk=2\r\n  \t\r\n"s},
    {"OtherBytesKept", "[a]\nk=1\n[b]\nodd\xFF\x01=\0z\n"s, "a", "k", "2", "[a]\nk=2\n[b]\nodd\xFF\x01=\0z\n"s},
    {"ValueWithQuotesAndBlanks", "[a]\n"s, "a", "k", " \"q\" ", "[a]\nk= \"q\" \n"s},
    {"DeleteKey", "[a]\r\nk=1\r\nj=2\r\n"s, "a", "K", nullptr, "[a]\r\nj=2\r\n"s},
    {"DeleteLastKeyWithoutBreak", "[a]\nj=2\nk=1"s, "a", "k", nullptr, "[a]\nj=2\n"s},
    {"DeleteFirstDuplicateKey", "[a]\nk=1\nk=2\n"s, "a", "k", nullptr, "[a]\nk=2\n"s},
    {"DeleteMissingKey", "[a]\nj=2\n"s, "a", "k", nullptr, "[a]\nj=2\n"s},
    {"DeleteSection", "; top\n[a]\nk=1\n;c\n\n[b]\nj=2\n[c]\n"s, "A", nullptr, nullptr,
     "; top\n[b]\nj=2\n[c]\n"s},
    {"DeleteLastSection", "[a]\nk=1\n[b]\nj=2"s, "b", nullptr, "ignored", "[a]\nk=1\n"s},
    {"DeleteMissingSection", "[a]\nk=1\n"s, "b", nullptr, nullptr, "[a]\nk=1\n"s},
    {"DeleteInMissingFileCreatesNothing", std::nullopt, "a", "k", nullptr, std::nullopt},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WriteFile, ::testing::ValuesIn(kWriteCases),
                         [](const auto& p) { return std::string(p.param.name); });

class WriteCalls : public WindowsDirTest {};

// A middle section deleted, the sections after it still read.
TEST_F(WriteCalls, DeletedNamesReadAsDefault) {
  // Key k stands in all three sections with different values, so an answer taken from the wrong
  // section would show.
  put("t.ini", "[a]\nk=1\nj=2\n[b]\nk=3\n[c]\nk=4\n");
  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", nullptr, "t.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("b", nullptr, nullptr, "t.ini"));
  char buffer[16];
  GetPrivateProfileStringA("a", "k", "gone", buffer, sizeof buffer, "t.ini");
  EXPECT_STREQ(buffer, "gone");
  GetPrivateProfileStringA("b", "k", "gone", buffer, sizeof buffer, "t.ini");
  EXPECT_STREQ(buffer, "gone");
  // The key next to the deleted one, and below it the section after the deleted one, must still
  // answer.
  GetPrivateProfileStringA("a", "j", "gone", buffer, sizeof buffer, "t.ini");
  EXPECT_STREQ(buffer, "2");
  GetPrivateProfileStringA("c", "k", "gone", buffer, sizeof buffer, "t.ini");
  EXPECT_STREQ(buffer, "4");
}

TEST_F(WriteCalls, BadArgumentsChangeNothing) {
  const std::string before = "[a]\r\nk=1\r\n";
  put("t.ini", before);
  // The first two rows lack a section or a file name. The other three carry a line break in the
  // value, key or section, which would put extra lines into the file, such as a forged "[evil]"
  // header.
  struct {
    const char* section;
    const char* key;
    const char* value;
    const char* file;
  } cases[] = {
      {nullptr, "k", "v", "t.ini"},
      {"a", "k", "v", nullptr},
      {"a", "k", "two\r\nlines", "t.ini"},
      {"a", "k\n[evil]", "v", "t.ini"},
      {"a]\nx", "k", "v", "t.ini"},
  };
  for (const auto& c : cases) {
    // Cleared each time, so that the error left by the row before cannot pass for this one's.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, c.file), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(contents("t.ini"), before);
  // All three NULL only asks for a flush, which always succeeds.
  EXPECT_EQ(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "t.ini"), TRUE);
}

TEST_F(WriteCalls, TraceNamesAsCallerSpelledThem) {
  put("t.ini", "[1c0f5a3]\ngenre=Rock\n");
  std::vector<std::string> events;
  // The listener holds a reference to events, so it is taken off again before that vector goes out
  // of scope.
  rd::trace::setListener([&](const std::string& line) { events.push_back(line); });
  WritePrivateProfileStringA("1C0F5A3", "Genre", "Jazz", "t.ini");
  WritePrivateProfileStringA("1C0F5A3", "title", "", "t.ini");
  WritePrivateProfileStringA("1C0F5A3", "title", nullptr, "t.ini");  // deletions are not traced
  WritePrivateProfileStringA("1C0F5A3", "x", "y", "D:\\t.ini");        // nor failures
  rd::trace::setListener(nullptr);
  // The file spells the names 1c0f5a3 and genre, but the trace shows them as passed to the call.
  // An empty value still gives a line, with empty quotes.
  EXPECT_EQ(events, (std::vector<std::string>{"ini write 1C0F5A3 Genre \"Jazz\"",
                                              "ini write 1C0F5A3 title \"\""}));
}

}  // namespace
