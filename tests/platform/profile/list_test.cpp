// Listing section names (section NULL) and key names (key NULL) in the double-zero form.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/kernel.h"
#include "windows_dir.h"

using namespace std::string_literals;

namespace {

struct ListCase {
  const char* name;
  std::string file;  // empty: no file
  const char* section;
  DWORD size;
  // The s suffix keeps the zeros: a plain literal converted to std::string would end at its first
  // one.
  std::string expected;  // the buffer up to and including the closing zeros
  // Counts the zero after each name but not the one that closes the list: abc and de fill 8 bytes
  // and return 7.
  DWORD returned;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListNames : public WindowsDirTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListNames, FillsDoubleZeroList) {
  const ListCase& c = GetParam();
  if (!c.file.empty()) put("t.ini", c.file);
  // Eight bytes more than the size passed, so that buffer[c.size] exists and a write past the
  // limit changes its '#'.
  std::string buffer(c.size + 8, '#');
  DWORD n = GetPrivateProfileStringA(c.section, nullptr, "default", buffer.data(), c.size, "t.ini");
  EXPECT_EQ(n, c.returned);
  EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected);
  EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

const std::string kTwo = "[abc]\r\nk=1\r\n[de]\r\n";
const std::string kKeys = "[s]\nk1=1\n; k9=comment\nK2=\nk1=again\nnot a key\n[t]\nz=1\n";

// A list cut short returns size - 2, as two zeros must still close it: size 7 leaves 5 characters
// (abc, a zero, d), size 3 only the a. Size 1 has room for a single zero. Names differing only in
// case are listed once, as first spelled, and [] is left out.
const ListCase kListCases[] = {
    {"Sections", kTwo, nullptr, 64, "abc\0de\0\0"s, 7},
    {"SectionsOnceEach", "[a]\n[B]\n[A]\n[]\n"s, nullptr, 64, "a\0B\0\0"s, 4},
    {"SectionsExactFit", kTwo, nullptr, 8, "abc\0de\0\0"s, 7},
    {"SectionsCutInName", kTwo, nullptr, 7, "abc\0d\0\0"s, 5},
    {"SectionsCutAfterName", kTwo, nullptr, 6, "abc\0\0\0"s, 4},
    {"SectionsCutInFirst", kTwo, nullptr, 3, "a\0\0"s, 1},
    {"SectionsBufferOfTwo", kTwo, nullptr, 2, "\0\0"s, 0},
    {"SectionsBufferOfOne", kTwo, nullptr, 1, "\0"s, 0},
    {"NoFileNoSections", "", nullptr, 64, "\0\0"s, 0},
    {"Keys", kKeys, "S", 64, "k1\0K2\0\0"s, 6},
    {"KeysCut", kKeys, "s", 5, "k1\0\0\0"s, 3},
    {"KeysOfMissingSection", kKeys, "none", 64, "\0\0"s, 0},
    {"KeysOfEmptySection", "[s]\n[t]\nz=1\n", "s", 64, "\0\0"s, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListNames, ::testing::ValuesIn(kListCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
