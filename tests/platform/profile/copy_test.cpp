// A write copies the bytes around the sections it changes from the old file: large ranges out
// of a mapping of it, a window at a time, small ones through the kernel or a buffer. Every
// range comes out byte for byte wherever it starts and ends against pages and windows, and
// a file cut short under the copy fails it rather than leaving the copy short.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/profile/filestore.h"

namespace {

namespace fs = std::filesystem;
using rd::profile::store::copyRange;

class ProfileCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "rondisk-copy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // No two nearby bytes alike, so that a range shifted by any amount shows.
    bytes_.resize(kSize);
    std::uint32_t x = 12345;
    for (char& c : bytes_) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    in_ = ::open((dir_ / "old").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(in_, 0);
    ASSERT_EQ(rd::profile::store::writeAll(in_, bytes_), 0);
  }
  void TearDown() override {
    ::close(in_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // What copyRange(from, to) wrote to a new file, and its result.
  std::string copied(std::uint64_t from, std::uint64_t to, int& error) const {
    int out = ::open((dir_ / "new").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(out, 0);
    error = copyRange(in_, from, to, out);
    std::string got(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(out, got.data(), got.size(), 0), static_cast<ssize_t>(got.size()));
    ::close(out);
    return got;
  }

  static constexpr std::uint64_t kMiB = 1 << 20;
  static constexpr std::uint64_t kSize = 17 * kMiB + 123;  // beyond two windows of 8 MB
  fs::path dir_;
  std::string bytes_;
  int in_ = -1;
};

TEST_F(ProfileCopy, RangesComeOutByteForByte) {
  const struct {
    const char* name;
    std::uint64_t from, to;
  } ranges[] = {
      {"the whole file", 0, kSize},
      {"off every page and window edge", 4097, kSize - 1},
      {"across one window's end", 8 * kMiB - 5000, 9 * kMiB + 5000},
      {"one window's bytes exactly", 8 * kMiB, 16 * kMiB},
      {"just under the mapped size", 100, 100 + kMiB - 1},
      {"a few bytes", kSize - 10, kSize},
      {"nothing", 5000, 5000},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.name);
    int error = -1;
    std::string got = copied(r.from, r.to, error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(got == bytes_.substr(r.from, r.to - r.from)) << got.size() << " bytes";
  }
}

TEST_F(ProfileCopy, FileCutShortFailsTheCopy) {
  // The copy was asked as far as the file went when it was scanned; it has lost its last
  // page since: mapped (large), through the kernel (small).
  for (std::uint64_t length : {16 * kMiB + 100, 2 * kMiB, std::uint64_t{1000}}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(::ftruncate(in_, static_cast<off_t>(length)), 0);
    int error = 0;
    copied(0, length + 4096, error);
    EXPECT_EQ(error, EIO);
  }
}

}  // namespace
