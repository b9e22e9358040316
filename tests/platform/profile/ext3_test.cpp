// The catalogue on a real file system of whole-second times: ext3 with 128-byte inodes,
// loop-mounted in a mount namespace of this process (root only). Another program copies
// the file in keeping its times (cp -p), the player reads it, and within the same second the
// other program rewrites it in place at the same size with the time put back: the next
// read sees the edit and the next write keeps it.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/api/kernel.h"
#include "windows_dir.h"

namespace fs = std::filesystem;

namespace {

class ProfileOnExt3 : public WindowsDirTest {
 protected:
  void SetUp() override {
    WindowsDirTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "a loop mount needs root";
    if (std::system("command -v mkfs.ext3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mkfs.ext3";
    // Our own mount namespace: the mount goes with the process, however it ends.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "no mount namespace of our own here";
    fs::path image = root_ / "ext3.img";
    fs::path mountPoint = root_ / "ext3";
    fs::create_directory(mountPoint);
    std::string make = "truncate -s 4M '" + image.string() + "' && mkfs.ext3 -q -F -I 128 '" + image.string() +
                       "' >/dev/null 2>&1 && mount -o loop '" + image.string() + "' '" + mountPoint.string() +
                       "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot loop-mount an ext3 image here";
    mounted_ = mountPoint;
    dir_ = mountPoint / "windows";
    fs::create_directory(dir_);
    useWindowsDir(dir_);
  }
  void TearDown() override {
    flush();
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    WindowsDirTest::TearDown();
  }
  time_t changedSecond() {
    struct stat st {};
    ::stat(path("cdplayer.ini").c_str(), &st);
    return st.st_ctim.tv_sec;
  }

  fs::path mounted_;
};

TEST_F(ProfileOnExt3, EditWithinTheSecondIsSeenAndKept) {
  timespec hourAgo{};
  clock_gettime(CLOCK_REALTIME, &hourAgo);
  hourAgo.tv_sec -= 3600;
  // Only a round that stays within one second shows anything; each takes a few
  // milliseconds, so few rounds cross a second's end.
  bool withinOneSecond = false;
  for (int round = 0; round < 20 && !withinOneSecond; ++round) {
    put("cdplayer.ini", "[d]\r\ntitle=Blue Train\r\n");
    setModified(hourAgo);
    time_t first = changedSecond();
    ASSERT_EQ(read("d", "title"), "Blue Train");
    overwrite("[d]\r\ntitle=Red Trains\r\n");
    setModified(hourAgo);
    withinOneSecond = changedSecond() == first;
    EXPECT_EQ(read("d", "title"), "Red Trains");
    ASSERT_TRUE(WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini"));
    EXPECT_EQ(contents("cdplayer.ini"), "[d]\r\ntitle=Red Trains\r\nartist=John Coltrane\r\n");
  }
  EXPECT_TRUE(withinOneSecond) << "no round stayed within one second";
}

}  // namespace
