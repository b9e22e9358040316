// Files read from outside: only a regular file is read, without waiting at the open, and
// no further than its limit.
#include "platform/base/regularfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

TEST(RegularFile, OnlyARegularFileIsReadAndNoFurtherThanItsLimit) {
  char made[] = "/tmp/rondisk-regular-XXXXXX";
  ASSERT_TRUE(mkdtemp(made));
  fs::path dir = made;
  // `make` builds the case at the path it is given, `error` is the errno value expected back, with
  // 0 for success, and `text` is what the string must hold afterwards.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int error;
    std::string text;
  };
  // The text is copied into the returned function, which runs long after this call has ended.
  auto write = [](std::string text) {
    return [text](const fs::path& p) { std::ofstream(p, std::ios::binary) << text; };
  };
  const Case cases[] = {
      {"a file", write("[Default Applications]\n"), 0, "[Default Applications]\n"},
      {"an empty file", write(""), 0, ""},
      {"at the limit", write(std::string(64, 'x')), 0, std::string(64, 'x')},
      {"over the limit", write(std::string(65, 'x')), EFBIG, ""},
      {"a link to a file",
       [&dir](const fs::path& p) {
         std::ofstream(dir / "target") << "kept";
         fs::create_symlink(dir / "target", p);
       },
       0, "kept"},
      // A FIFO's open would wait for a writer; /dev/zero would never end.
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, EINVAL, ""},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, EINVAL, ""},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, EISDIR, ""},
      {"missing", [](const fs::path&) {}, ENOENT, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh name for each case, so nothing from an earlier one is in the way and the "missing"
    // case really finds no file.
    fs::path file = dir / ("case" + std::to_string(n++));
    c.make(file);
    // Filled beforehand, so that a failure or an empty file passes only if the old text is
    // cleared.
    std::string text = "left over";
    // With the limit at 64, a file of 64 bytes is read whole and one of 65 gives EFBIG and no
    // text.
    EXPECT_EQ(rd::files::readRegular(file, text, 64), c.error) << std::strerror(c.error);
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(rd::files::describe(EINVAL), "it is a FIFO or a device, not a file");
  fs::remove_all(dir);
}
