// The program's path helpers: the parts of a path at its backslashes.
#include <gtest/gtest.h>

#include <string>

#include "app/PathHelpers.h"

namespace {

TEST(PathHelpers, TakeTheirPartsAtBackslashesOnly) {
  struct Case {
    const char* text;
    const char* file;
    const char* base;
    const char* directory;
  };
  // The base name ends at the first dot of the file part, so "x.y.z" gives "x", while the dot in
  // the directory of "C:\\a.b\\Track05.cda" does not count. The directory loses its closing
  // backslash, also at a root, and slashes and quotes are ordinary characters.
  const Case cases[] = {
      {"C:\\a\\b.cda", "b.cda", "b", "C:\\a"},
      {"b.cda", "b.cda", "b", ""},
      {"\\b", "b", "b", ""},
      {"", "", "", ""},
      {"C:\\b.cda", "b.cda", "b", "C:"},
      {"C:\\a.b\\Track05.cda", "Track05.cda", "Track05", "C:\\a.b"},
      {"x.y.z", "x.y.z", "x", ""},
      {"\"D:\\Track05.cda\"", "Track05.cda\"", "Track05", "\"D:"},
      {"C:\\Apps\\Player\\Player.HLP", "Player.HLP", "Player", "C:\\Apps\\Player"},
      {"dir/with/slashes\\f", "f", "f", "dir/with/slashes"},
      {"C:\\dir\\", "", "", "C:\\dir"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(GetFileNamePart(c.text)), c.file) << c.text;
    EXPECT_EQ(std::string(GetBaseName(c.text)), c.base) << c.text;
    EXPECT_EQ(std::string(GetDirectoryPart(c.text)), c.directory) << c.text;
  }
}

TEST(PathHelpers, CutTheirResultsAt254Characters) {
  // Both inputs are longer than the limit: the name has 300 characters, the directory 3 + 300 =
  // 303.
  std::string name(300, 'n');
  std::string dir = "C:\\" + std::string(300, 'd');
  EXPECT_EQ(GetFileNamePart(("C:\\" + name).c_str()).GetLength(), 254);
  EXPECT_EQ(GetBaseName(name.c_str()).GetLength(), 254);
  EXPECT_EQ(GetDirectoryPart((dir + "\\f").c_str()).GetLength(), 254);
  // The front is kept and the end dropped.
  EXPECT_EQ(std::string(GetDirectoryPart((dir + "\\f").c_str())), dir.substr(0, 254));
}

}  // namespace
