// Which temporary files a writer's sweep takes as left by a killed writer: only those that
// nobody holds, whatever their names say of a process, also from another PID namespace.
#include "platform/base/tempfiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStem = ".cdplayer.ini";
constexpr const char* kSuffix = ".tmp";

class TempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "rondisk-temp-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A file as a writer killed before its rename leaves it, last changed `age` ago.
  fs::path leftover(const std::string& name, std::chrono::seconds age) const {
    fs::path file = dir_ / name;
    std::ofstream(file) << "[a]\r\nk=half";
    setAge(file, age);
    return file;
  }
  static void setAge(const fs::path& file, std::chrono::seconds age) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
  }
  static std::string named(const std::string& host, const std::string& pid) {
    return std::string(kStem) + "." + host + "." + pid + ".7-0" + kSuffix;
  }

  fs::path dir_;
};

using std::chrono::hours;
using std::chrono::seconds;

TEST_F(TempFiles, OnlyFilesNobodyHoldsAreSwept) {
  const std::string host = rd::tempfiles::hostName();
  // A writer of this process, its write under way for hours: held by its lock.
  rd::tempfiles::Created held = rd::tempfiles::create(dir_, kStem, kSuffix);
  ASSERT_GE(held.fd, 0);
  setAge(held.path, hours(2));
  rd::tempfiles::Created letGo = rd::tempfiles::create(dir_, kStem, kSuffix);
  ASSERT_GE(letGo.fd, 0);
  setAge(letGo.path, hours(2));
  letGo.letGo();
  ::close(letGo.fd);

  struct Case {
    const char* what;
    fs::path file;
    bool swept;
  } cases[] = {
      {"held by a live writer", held.path, false},
      {"let go by its writer", letGo.path, true},
      {"named for a process gone", leftover(named(host, "2147483647"), hours(2)), true},
      // Ids say nothing across PID namespaces: ours may be another's there.
      {"named for a live process, nobody holding it", leftover(named(host, std::to_string(getppid())), hours(2)),
       true},
      {"unlocked, but made a moment ago", leftover(named(host, "2147483646"), seconds(0)), false},
      {"of another host", leftover(named("another-host", "2147483647"), hours(2)), false},
      {"not a temporary file of this stem", leftover(".cdplayer.ini.lock", hours(2)), false},
  };
  ::close(held.fd);  // the lock stays with `held`

  rd::tempfiles::removeOrphans(dir_, kStem, kSuffix);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fs::exists(c.file), !c.swept);
  }
}

// A player in a container that shares the home folder and the host name sweeps it: this
// process's id means nothing there, the lock it holds does.
TEST_F(TempFiles, SweepFromAnotherPidNamespaceLeavesALiveWritersFile) {
#ifndef RD_SWEEPER_PATH
  GTEST_SKIP() << "no sweeper program";
#else
  if (geteuid() != 0) GTEST_SKIP() << "a PID namespace of our own needs root";
  if (std::system("unshare -p -f true >/dev/null 2>&1") != 0) GTEST_SKIP() << "unshare -p -f cannot run here";
  const std::string host = rd::tempfiles::hostName();
  rd::tempfiles::Created live = rd::tempfiles::create(dir_, kStem, kSuffix);
  ASSERT_GE(live.fd, 0);
  setAge(live.path, hours(2));  // a write slower than any age rule would allow
  fs::path gone = leftover(named(host, "2147483647"), hours(2));

  std::string command = std::string("unshare -p -f ") + RD_SWEEPER_PATH + " '" + dir_.string() + "' " + kStem + " " +
                        kSuffix;
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  EXPECT_FALSE(fs::exists(gone)) << "the sweep did not run";
  EXPECT_TRUE(fs::exists(live.path)) << "a live writer's file was taken";
  ::close(live.fd);
#endif
}

}  // namespace
