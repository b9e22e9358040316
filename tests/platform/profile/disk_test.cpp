// How a write reaches the disk: a rename over the old file, the directory made when
// missing, the old permission bits kept, and clean failures that leave the file alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/base/tempfiles.h"
#include "windows_dir.h"

namespace fs = std::filesystem;

namespace {

class ProfileDisk : public WindowsDirTest {
 protected:
  std::vector<std::string> entries(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static ino_t inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(ProfileDisk, WriteReplacesFileThroughRename) {
  put("cdplayer.ini", "[a]\r\nk=1\r\n");
  fs::permissions(path("cdplayer.ini"), fs::perms(0640));
  ino_t before = inode(path("cdplayer.ini"));
  // An open reader keeps the old contents: the file was replaced, not rewritten.
  std::ifstream reader(path("cdplayer.ini"), std::ios::binary);

  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", "2", "cdplayer.ini"));
  flush();

  EXPECT_NE(inode(path("cdplayer.ini")), before);
  // The lock file stays: writers take turns by it.
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{".cdplayer.ini.lock", "cdplayer.ini"}))
      << "temporary file left behind";
  EXPECT_EQ(fs::status(path("cdplayer.ini")).permissions(), fs::perms(0640));
  EXPECT_EQ(contents("cdplayer.ini"), "[a]\r\nk=2\r\n");
  std::string old((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(old, "[a]\r\nk=1\r\n");
}

// CD Info's OK writes every text again: one the file already holds leaves it untouched.
TEST_F(ProfileDisk, UnchangedValueLeavesTheFileAsItIs) {
  put("cdplayer.ini", "[a]\r\nk=1\r\n");
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("cdplayer.ini").c_str(), past, 0), 0);
  ino_t before = inode(path("cdplayer.ini"));

  ASSERT_TRUE(WritePrivateProfileStringA("A", "K", "1", "cdplayer.ini"));

  struct stat st {};
  ASSERT_EQ(::stat(path("cdplayer.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, before);
  EXPECT_EQ(st.st_mtim.tv_sec, past[1].tv_sec);
  EXPECT_EQ(contents("cdplayer.ini"), "[a]\r\nk=1\r\n");
}

TEST_F(ProfileDisk, ExistingFileFoundWithoutCaseIsTheOneWritten) {
  put("CDPLAYER.INI", "[a]\nk=1\n");
  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", "2", "cdplayer.ini"));
  flush();
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{".CDPLAYER.INI.lock", "CDPLAYER.INI"}));
  EXPECT_EQ(contents("CDPLAYER.INI"), "[a]\nk=2\n");
}

TEST_F(ProfileDisk, MissingWindowsDirectoryIsCreated) {
  fs::path fresh = root_ / "data" / "rondisk" / "windows";
  useWindowsDir(fresh);
  ASSERT_TRUE(WritePrivateProfileStringA("FF", "title", "A", "cdplayer.ini"));
  dir_ = fresh;
  EXPECT_EQ(contents("cdplayer.ini"), "[FF]\r\ntitle=A\r\n");
  EXPECT_EQ(entries(fresh), (std::vector<std::string>{".cdplayer.ini.lock", "cdplayer.ini"}));
}

TEST_F(ProfileDisk, SymbolicLinkStaysALink) {
  put("real.ini", "[a]\nk=1\n");
  fs::create_symlink("real.ini", path("cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", "2", "cdplayer.ini"));
  EXPECT_TRUE(fs::is_symlink(path("cdplayer.ini")));
  EXPECT_EQ(contents("real.ini"), "[a]\nk=2\n");
}

TEST_F(ProfileDisk, UnwritablePlacesFailCleanly) {
  put("blocker", "not a directory");
  fs::create_directory(path("adir"));
  struct {
    const char* fileName;
    DWORD error;
  } cases[] = {
      {"D:\\cdplayer.ini", ERROR_PATH_NOT_FOUND},           // no Linux place for drive D
      {"C:\\WINDOWS\\blocker\\x.ini", ERROR_PATH_NOT_FOUND},  // a file where a directory should be
      {"C:\\WINDOWS\\blocker\\sub\\x.ini", ERROR_PATH_NOT_FOUND},
      {"adir", ERROR_ACCESS_DENIED},                          // a directory where the file should be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(WritePrivateProfileStringA("a", "k", "v", c.fileName), FALSE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(contents("blocker"), "not a directory");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"adir", "blocker"}));
  EXPECT_TRUE(fs::is_empty(path("adir")));
}

TEST_F(ProfileDisk, ReadOnlyDirectoryRefusesWrite) {
  put("cdplayer.ini", "[a]\r\nk=1\r\n");
  fs::permissions(dir_, fs::perms(0555));
  // Root writes whatever the permission bits say; only a real refusal tests anything.
  std::string probe = (dir_ / "probe").string();
  if (int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600); fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    GTEST_SKIP() << "permission bits do not stop writes for this user (root?); read-only case not testable";
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(WritePrivateProfileStringA("a", "k", "2", "cdplayer.ini"), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(contents("cdplayer.ini"), "[a]\r\nk=1\r\n");
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"cdplayer.ini"});
}

// A file without a write bit is read-only, as the attribute is on Windows: refused even
// for root, whom the rename would let through.
TEST_F(ProfileDisk, ReadOnlyFileRefusesWrite) {
  put("cdplayer.ini", "[a]\r\nk=1\r\n");
  fs::permissions(path("cdplayer.ini"), fs::perms(0444));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(WritePrivateProfileStringA("a", "k", "2", "cdplayer.ini"), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(contents("cdplayer.ini"), "[a]\r\nk=1\r\n");
  EXPECT_EQ(fs::status(path("cdplayer.ini")).permissions(), fs::perms(0444));
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"cdplayer.ini"});
}

// A writer killed before its rename leaves its temporary file; the next write removes it,
// and leaves those that a live writer holds and those of other hosts.
TEST_F(ProfileDisk, TemporaryFilesOfGoneWritersAreRemoved) {
  put("cdplayer.ini", "[a]\r\nk=1\r\n");
  const auto hoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  rd::tempfiles::Created live = rd::tempfiles::create(dir_, ".cdplayer.ini", ".tmp");
  ASSERT_GE(live.fd, 0);
  ::close(live.fd);
  std::string gone = ".cdplayer.ini." + rd::tempfiles::hostName() + ".2147483647.7-0.tmp";
  std::string elsewhere = ".cdplayer.ini.another-host.2147483647.7-0.tmp";
  for (const std::string& name : {gone, elsewhere}) put(name, "[a]\r\nk=half");
  for (const fs::path& file : {live.path, path(gone), path(elsewhere)}) fs::last_write_time(file, hoursAgo);

  ASSERT_TRUE(WritePrivateProfileStringA("a", "k", "2", "cdplayer.ini"));
  flush();
  std::vector<std::string> expected{".cdplayer.ini.lock", "cdplayer.ini", live.path.filename().string(), elsewhere};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(dir_), expected);
  EXPECT_EQ(contents("cdplayer.ini"), "[a]\r\nk=2\r\n");
}

TEST_F(ProfileDisk, UnreadableFileIsNotOverwritten) {
  put("cdplayer.ini", "[a]\r\nk=1\r\n");
  fs::permissions(path("cdplayer.ini"), fs::perms(0200));
  if (std::ifstream probe(path("cdplayer.ini")); probe.is_open())
    GTEST_SKIP() << "permission bits do not stop reads for this user (root?); unreadable case not testable";
  EXPECT_EQ(WritePrivateProfileStringA("a", "j", "2", "cdplayer.ini"), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  fs::permissions(path("cdplayer.ini"), fs::perms(0600));
  EXPECT_EQ(contents("cdplayer.ini"), "[a]\r\nk=1\r\n");
}

}  // namespace
