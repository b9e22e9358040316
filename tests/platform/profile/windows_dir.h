// A fresh Windows directory per test, so that every case starts from its own files.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/api/kernel.h"
#include "platform/base/environment.h"
#include "platform/kernel/paths.h"

class WindowsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = rd::environment();
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "rondisk-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    dir_ = root_ / "windows";
    std::filesystem::create_directory(dir_);
    useWindowsDir(dir_);
  }

  void TearDown() override {
    flush();  // nothing left for the next case's folder
    std::error_code ec;
    // Give back write permission a case may have taken, so the tree can go.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory()) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                           std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
    rd::setEnvironment(saved_);
    rd::paths::reset();
  }

  void useWindowsDir(const std::filesystem::path& dir) {
    rd::setVariable(&rd::Environment::windowsDir, dir.string());
    rd::paths::reset();
  }

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
  }

  static std::string read(const char* section, const char* key, const char* file = "cdplayer.ini") {
    char buffer[64];
    GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, file);
    return buffer;
  }

  // Writes the bytes into cdplayer.ini as it stands (same inode), as an editor saving in place.
  void overwrite(const std::string& bytes) const {
    int fd = ::open(path("cdplayer.ini").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  // Sets cdplayer.ini's modification time back to `when`, as a copy that keeps times does.
  void setModified(const timespec& when) const {
    timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("cdplayer.ini").c_str(), times, 0), 0);
  }

  // The writes made so far put on the disk, as at the program's next read or idle moment.
  static void flush() { ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr)); }

  // cdplayer.ini as it is on the disk now, without putting a burst there or forgetting what
  // the profile functions kept.
  std::string onDisk() const {
    std::ifstream in(path("cdplayer.ini"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // What the file holds once the writes made so far are on the disk.
  std::optional<std::string> contents(const std::string& name) const {
    flush();
    std::ifstream in(path(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  rd::Environment saved_;
  std::filesystem::path root_;
  std::filesystem::path dir_;
};
