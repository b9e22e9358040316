// Reading single values: name matching, trimming, quotes, defaults and the buffer limit.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/kernel.h"
#include "windows_dir.h"

namespace {

// Holds the awkward forms side by side: blanks round the equals sign, a tab before a quoted text,
// an empty value, a lone quote, a line without an equals sign. Both sections have a title, so a
// lookup that lands in the wrong one shows.
const std::string kCatalogue =
    "; discs met so far\r\n"
    "[1C0F5A3]\r\n"
    "title = Blue Train \r\n"
    "artist=\t\"John Coltrane\"\r\n"
    "Genre=\r\n"
    "padded=\"  two  \"\r\n"
    "half=\"x\r\n"
    "bare\r\n"
    "[Other]\r\n"
    "title=Other disc\r\n";

struct ReadCase {
  const char* name;
  std::string file;  // contents of t.ini; empty means no file at all
  const char* section;
  const char* key;
  const char* defaultValue;
  DWORD size;
  // Without the closing zero; its length is also the return value the test expects.
  std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadValue : public WindowsDirTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadValue, ReturnsStoredTextOrDefault) {
  const ReadCase& c = GetParam();
  if (!c.file.empty()) put("t.ini", c.file);
  std::string buffer(c.size + 8, '#');
  DWORD n = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer.data(), c.size, "t.ini");
  EXPECT_EQ(n, c.expected.size());
  // c_str() stops at the first zero, so if the call wrote none the '#' filling would show up in
  // the text.
  EXPECT_EQ(std::string(buffer.c_str()), c.expected);
  EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

// Blanks go before quotes: artist loses its tab and then its quotes, while padded keeps the blanks
// its quotes enclose. A default loses only trailing blanks. The size includes the closing zero, so
// 5 cuts Blue Train to Blue. Only the first of two sections of one name is searched: j, present in
// the second alone, gives the default. A header without its closing bracket starts no section, so
// the j after [t still belongs to [s].
const ReadCase kReadCases[] = {
    {"ExactNames", kCatalogue, "1C0F5A3", "title", "none", 255, "Blue Train"},
    {"NamesWithoutCase", kCatalogue, "1c0f5a3", "TITLE", "none", 255, "Blue Train"},
    {"SecondSection", kCatalogue, "other", "Title", "none", 255, "Other disc"},
    {"QuotesRemovedAfterTrim", kCatalogue, "1C0F5A3", "artist", "none", 255, "John Coltrane"},
    {"BlanksInsideQuotesKept", kCatalogue, "1C0F5A3", "padded", "", 255, "  two  "},
    {"UnmatchedQuoteKept", kCatalogue, "1C0F5A3", "half", "", 255, "\"x"},
    {"EmptyValueIsNotDefault", kCatalogue, "1C0F5A3", "Genre", "Rock", 255, ""},
    {"LineWithoutEqualsIsNoKey", kCatalogue, "1C0F5A3", "bare", "none", 255, "none"},
    {"MissingKey", kCatalogue, "1C0F5A3", "year", "1957", 255, "1957"},
    {"MissingSection", kCatalogue, "ABC", "title", "none", 255, "none"},
    {"MissingFile", "", "1C0F5A3", "title", "none", 255, "none"},
    {"DefaultTrailingBlanksRemoved", "", "s", "k", " none \t ", 255, " none"},
    {"NullDefault", "", "s", "k", nullptr, 255, ""},
    {"CutToBuffer", kCatalogue, "1C0F5A3", "title", "none", 5, "Blue"},
    {"DefaultCutToBuffer", "", "s", "k", "Rock", 3, "Ro"},
    {"BufferOfOne", kCatalogue, "1C0F5A3", "title", "none", 1, ""},
    {"LfFile", "[s]\nk = v \nj=w\n", "S", "J", "", 255, "w"},
    {"NoBreakAtEnd", "[s]\nk=last", "s", "k", "", 255, "last"},
    {"FirstOfDuplicateSections", "[a]\nk=1\n[A]\nk=2\nj=3\n", "a", "k", "", 255, "1"},
    {"SecondDuplicateSectionNotRead", "[a]\nk=1\n[A]\nk=2\nj=3\n", "a", "j", "none", 255, "none"},
    {"FirstOfDuplicateKeys", "[a]\nk=first\nK=second\n", "a", "k", "", 255, "first"},
    {"KeysBeforeAnySectionIgnored", "k=0\n[s]\n", "s", "k", "none", 255, "none"},
    {"BlanksInsideBrackets", "[ s\t]\nk=1\n", "s", "k", "", 255, "1"},
    {"HeaderWithoutCloseIsNoSection", "[s]\nk=1\n[t\nj=2\n", "s", "j", "", 255, "2"},
    {"AnsiLettersWithoutCase", "[Caf\xE9]\n\xC9t\xE9=summer\n", "CAF\xC9", "\xE9T\xC9", "", 255, "summer"},
    {"EqualsInValue", "[s]\nurl=a=b\n", "s", "url", "", 255, "a=b"},
};

// GoogleTest takes only letters, digits and underscores in these names and needs them unique,
// which binds the name of every row.
INSTANTIATE_TEST_SUITE_P(Cases, ReadValue, ::testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

class ReadCalls : public WindowsDirTest {};

// A null buffer or a size of 0 returns 0, for a single value and for a list alike; the length of
// the default is not reported either.
TEST_F(ReadCalls, NoBufferCopiesNothing) {
  put("t.ini", kCatalogue);
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(GetPrivateProfileStringA("1C0F5A3", "title", "none", nullptr, 255, "t.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileStringA("1C0F5A3", "title", "none", buffer, 0, "t.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "none", buffer, 0, "t.ini"), 0u);
  EXPECT_EQ(buffer[0], '#');
}

TEST_F(ReadCalls, FileNamesResolveLikeWindows) {
  put("cdplayer.ini", "[s]\nk=found\n");
  // A variable of its own because the table keeps only its c_str() pointer, which has to stay
  // valid until the loop ends.
  std::string zName = "Z:" + path("cdplayer.ini").string();
  struct {
    const char* fileName;
    const char* expected;
  } cases[] = {
      {"cdplayer.ini", "found"},              // bare name: the Windows directory
      {"CDPLAYER.INI", "found"},              // without letter case
      {"C:\\WINDOWS\\cdplayer.ini", "found"},
      {"c:\\windows\\CdPlayer.Ini", "found"},
      {zName.c_str(), "found"},
      {"D:\\cdplayer.ini", "none"},           // no Linux place: a missing file
      {"C:\\cdplayer.ini", "none"},
      {"", "none"},
      {nullptr, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName ? c.fileName : "(null)");
    char buffer[32];
    GetPrivateProfileStringA("s", "k", "none", buffer, sizeof buffer, c.fileName);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(ReadCalls, MissingValueSetsFileNotFound) {
  put("t.ini", kCatalogue);
  char buffer[32];
  // Cleared first, so that a code left by an earlier call cannot satisfy the check. The file
  // exists here; the missing section alone sets the error.
  SetLastError(ERROR_SUCCESS);
  GetPrivateProfileStringA("ABC", "title", "none", buffer, sizeof buffer, "t.ini");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(ReadCalls, DirectoryInPlaceOfFileReadsAsMissing) {
  std::filesystem::create_directory(path("t.ini"));
  char buffer[32];
  // 4 is the length of none: a default is copied and counted as a stored value would be.
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "none", buffer, sizeof buffer, "t.ini"), 4u);
  EXPECT_STREQ(buffer, "none");
}

}  // namespace
