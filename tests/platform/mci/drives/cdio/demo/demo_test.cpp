// The demo disc: written once into the cache, rewritten when damaged, six different short
// pieces of real music that the drive plays like any image.
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fixture.h"
#include "platform/base/environment.h"
#include "platform/kernel/paths.h"
#include "platform/mci/drives/cdio/demo/demodisc.h"
#include "platform/mci/drives/cdio/open.h"

namespace {

double rms(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i + 1 < to; i += 2 * 7) {  // every 7th sample is plenty
    auto s = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
    sum += static_cast<double>(s) * s;
    ++n;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

}  // namespace

TEST_F(CdioTest, DemoDiscIsMusicWrittenOnce) {
  std::string error;
  auto cue = rd::mci::demo::ensureImage(dir / "cache", error);
  ASSERT_TRUE(cue) << error;
  EXPECT_EQ(*cue, dir / "cache" / "demo.cue");
  auto bin = dir / "cache" / "demo.bin";
  std::vector<std::uint8_t> first = cdiotest::readBytes(bin);

  auto drive = open(cdiotest::Image{*cue, bin});
  ASSERT_TRUE(drive);
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  EXPECT_EQ(toc->count(), 6);
  EXPECT_EQ(first.size(), static_cast<std::size_t>(toc->leadOut - 150) * 2352);
  std::vector<std::vector<std::uint8_t>> openings;
  for (const rd::mci::Track& t : toc->tracks) {
    SCOPED_TRACE("track " + std::to_string(t.number));
    EXPECT_TRUE(t.audio);
    double seconds = (toc->trackEnd(t.number) - t.start) / 75.0;
    EXPECT_GE(seconds, 10.0);
    EXPECT_LE(seconds, 40.0);
    std::size_t begin = static_cast<std::size_t>(t.start - 150) * 2352, end = static_cast<std::size_t>(toc->trackEnd(t.number) - 150) * 2352;
    // Sound all through the piece, not only at its start, and below full scale.
    double firstHalf = rms(first, begin, (begin + end) / 2), secondHalf = rms(first, (begin + end) / 2, end);
    EXPECT_GT(firstHalf, 1000.0);
    EXPECT_GT(secondHalf, 500.0);
    int peak = 0;
    for (std::size_t i = begin; i + 1 < end; i += 2) peak = std::max(peak, std::abs(static_cast<std::int16_t>(first[i] | first[i + 1] << 8)));
    EXPECT_LT(peak, 32767) << "clipped";
    openings.emplace_back(first.begin() + static_cast<std::ptrdiff_t>(begin), first.begin() + static_cast<std::ptrdiff_t>(begin + 5 * 44100 * 4));
  }
  for (std::size_t a = 0; a < openings.size(); ++a)
    for (std::size_t b = a + 1; b < openings.size(); ++b) EXPECT_FALSE(openings[a] == openings[b]) << a + 1 << " and " << b + 1;

  // A second start finds it complete and leaves it alone.
  auto written = std::filesystem::last_write_time(bin);
  ASSERT_TRUE(rd::mci::demo::ensureImage(dir / "cache", error));
  EXPECT_EQ(std::filesystem::last_write_time(bin), written);

  // A damaged image (cut short, or a sheet of another version) is written again, the same.
  std::filesystem::resize_file(bin, 1000);
  ASSERT_TRUE(rd::mci::demo::ensureImage(dir / "cache", error));
  EXPECT_TRUE(cdiotest::readBytes(bin) == first);
  cdiotest::writeText(*cue, "REM Rondisk demo disc, version 0\n");
  ASSERT_TRUE(rd::mci::demo::ensureImage(dir / "cache", error));
  EXPECT_EQ(cdiotest::readText(*cue), rd::mci::demo::cueSheet());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "cache") == false);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "cache")) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u) << "no temporary files stay behind";
}

TEST_F(CdioTest, DemoDiscThatCannotBeWrittenSaysWhere) {
  cdiotest::writeText(dir / "file", "not a directory");
  std::string error;
  EXPECT_FALSE(rd::mci::demo::ensureImage(dir / "file" / "cache", error));
  EXPECT_NE(error.find("cannot write the demo disc"), std::string::npos) << error;
  EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
}

// The user's own cache folder found open to others: it is closed, and what stood in it
// (anyone could have put it there) is not trusted: the image is written anew beside it
// and renamed over it, so that a link planted there is replaced, not written through.
TEST_F(CdioTest, DemoDiscInAFolderThatWasOpenToOthersIsWrittenAnew) {
  std::string error;
  auto cache = dir / "cache";
  ASSERT_TRUE(rd::mci::demo::ensureImage(cache, error)) << error;
  ASSERT_EQ(chmod(cache.c_str(), 0777), 0);
  // A link of the right size in place of the BIN, and a sheet that reads as complete.
  auto victim = dir / "victim";
  std::filesystem::copy_file(cache / "demo.bin", victim);
  std::filesystem::remove(cache / "demo.bin");
  std::filesystem::create_symlink(victim, cache / "demo.bin");
  auto before = std::filesystem::last_write_time(victim);

  ASSERT_TRUE(rd::mci::demo::ensureImage(cache, error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(cache.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder stays open to others";
  ASSERT_EQ(lstat((cache / "demo.bin").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the planted link stayed";
  EXPECT_EQ(std::filesystem::last_write_time(victim), before) << "the BIN was written through the link";
}

namespace {

bool writeFile(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) ::close(fd);
  return ok;
}

// This process in a mount namespace of its own whose /tmp is an empty tmpfs, as the attack
// was made (unshare -m): as root directly, as another user inside a user namespace that
// maps only that user. False when the system permits neither.
bool privateTmp() {
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::string u = std::to_string(uid), g = std::to_string(gid);
    if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", u + " " + u + " 1") ||
        !writeFile("/proc/self/gid_map", g + " " + g + " 1"))
      return false;
  }
  return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") == 0;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Without HOME the files once went to /tmp: user nobody made /tmp/.cache/rondisk open to
// all and planted links there under the names the demo disc was written by, and root's
// player wrote its 23 MB of audio through them into a file elsewhere. Now the home is
// the password database's, the folder must be the user's own, and nothing found there is
// written through. Run by root (nobody plants) and, through tests/unprivileged, by nobody
// (whose home does not exist: the demo disc is refused, and /tmp stays empty).
TEST_F(CdioTest, WithoutHomeTheDemoDiscIsWrittenOnlyIntoTheUsersOwnHome) {
  int status = 0;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!privateTmp()) _exit(77);
    passwd* entry = ::getpwuid(getuid());
    std::string home = entry && entry->pw_dir ? entry->pw_dir : "/nonexistent";
    struct stat st {};
    // Root's real home stays untouched: a tmpfs over it in this namespace.
    if (getuid() == 0 && ::stat(home.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::mount("tmpfs", home.c_str(), "tmpfs", 0, "mode=0700") != 0)
      _exit(78);
    cdiotest::writeText("/tmp/victim", "kept");
    if (getuid() == 0) {
      pid_t self = getpid();
      pid_t attacker = fork();
      if (attacker == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        mkdir("/tmp/.cache", 0777);
        mkdir("/tmp/.cache/rondisk", 0777);
        chmod("/tmp/.cache", 0777);
        chmod("/tmp/.cache/rondisk", 0777);
        for (const char* name : {"demo.bin", "demo.cue"}) {
          std::string planted = std::string("/tmp/.cache/rondisk/") + name;
          if (symlink("/tmp/victim", planted.c_str()) != 0 ||
              symlink("/tmp/victim", (planted + ".tmp" + std::to_string(self)).c_str()) != 0)
            _exit(1);
        }
        _exit(0);
      }
      int planted = 0;
      waitpid(attacker, &planted, 0);
      if (!WIFEXITED(planted) || WEXITSTATUS(planted) != 0) _exit(79);
    }
    std::vector<std::string> tmpBefore = namesIn("/tmp");
    rd::Environment e = rd::environment();
    e.home.clear();
    e.cacheHome.clear();
    e.configHome.clear();
    e.dataHome.clear();
    e.windowsDir.clear();
    rd::setEnvironment(e);
    rd::paths::reset();
    for (const std::filesystem::path& folder : {rd::paths::cacheDir(), rd::paths::configDir(), rd::paths::windowsDir()})
      EXPECT_EQ(folder.string().rfind(home + "/", 0), 0u) << folder << " is not in the home " << home;
    std::string error;
    auto cue = rd::mci::demo::ensureImage(error);
    if (std::filesystem::is_directory(home)) {
      EXPECT_TRUE(cue) << error;
      EXPECT_EQ(cue.value_or(""), std::filesystem::path(home) / ".cache" / "rondisk" / "demo.cue");
    } else {
      EXPECT_FALSE(cue);
      EXPECT_NE(error.find(home), std::string::npos) << error;
    }
    EXPECT_EQ(cdiotest::readText("/tmp/victim"), "kept") << "the demo disc was written through a planted link";
    EXPECT_EQ(namesIn("/tmp"), tmpBefore) << "something was made in /tmp";
    EXPECT_EQ(namesIn("/tmp/.cache/rondisk").size(), getuid() == 0 ? 4u : 0u);
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of our own may be made here (unshare is not permitted)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the namespace failed (see above)";
}
