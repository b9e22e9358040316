// The file kept from one call to the next: whatever another program does to the file
// between two calls, the next read sees it and the next write builds on it, even when the
// change leaves the size and the times as they were; a write that fails leaves nothing of
// itself in what is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/api/kernel.h"
#include "platform/base/filestamp.h"
#include "windows_dir.h"

namespace fs = std::filesystem;

namespace {

class ProfileCache : public WindowsDirTest {
 public:
  using WindowsDirTest::path;
  using WindowsDirTest::put;
  using WindowsDirTest::read;
  using WindowsDirTest::overwrite;
  using WindowsDirTest::setModified;
  timespec modified() {
    struct stat st {};
    ::stat(path("cdplayer.ini").c_str(), &st);
    return st.st_mtim;
  }
};

// A file system of whole-second times (ext3), within the second of the last change: no
// stat tells two changes of one second apart.
int wholeSecondStat(const char* path, struct stat* out) {
  if (::stat(path, out) != 0) return -1;
  out->st_atim.tv_nsec = out->st_mtim.tv_nsec = out->st_ctim.tv_nsec = 0;
  return 0;
}

class WholeSecondTimes {
 public:
  explicit WholeSecondTimes(bool on) {
    if (on) rd::filestamp::setStatFunction(wholeSecondStat);
  }
  ~WholeSecondTimes() { rd::filestamp::setStatFunction(nullptr); }
};

struct Change {
  const char* name;
  std::function<void(ProfileCache&)> apply;
  const char* title;  // what reads afterwards
};

}  // namespace

TEST_F(ProfileCache, AnotherProgramsChangeIsSeenAtTheNextRead) {
  const std::string before = "[d]\r\ntitle=Blue Train\r\n";
  const Change changes[] = {
      {"rewritten in place, same size, at once", [](ProfileCache& t) { t.overwrite("[d]\r\ntitle=Red Trains\r\n"); },
       "Red Trains"},
      {"rewritten in place, same size, the old modification time put back",
       [](ProfileCache& t) {
         timespec old = t.modified();
         t.overwrite("[d]\r\ntitle=Red Trains\r\n");
         t.setModified(old);
       },
       "Red Trains"},
      {"replaced by a rename, same size and times",
       [](ProfileCache& t) {
         timespec old = t.modified();
         t.put("new.ini", "[d]\r\ntitle=Red Trains\r\n");
         fs::rename(t.path("new.ini"), t.path("cdplayer.ini"));
         t.setModified(old);
       },
       "Red Trains"},
      {"grown", [](ProfileCache& t) { t.overwrite("[d]\r\ntitle=Blue Train Again\r\n"); }, "Blue Train Again"},
      {"removed", [](ProfileCache& t) { fs::remove(t.path("cdplayer.ini")); }, "(none)"},
  };
  for (bool coarse : {false, true}) {
    WholeSecondTimes times(coarse);
    for (bool settled : {false, true}) {
      for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.name) + (settled ? ", the file an hour old" : ", the file just written") +
                     (coarse ? ", times in whole seconds" : ""));
      put("cdplayer.ini", before);
      if (settled) {
        timespec hourAgo{};
        clock_gettime(CLOCK_REALTIME, &hourAgo);
        hourAgo.tv_sec -= 3600;
        setModified(hourAgo);
      }
        ASSERT_EQ(read("d", "title"), "Blue Train");
        ASSERT_EQ(read("d", "title"), "Blue Train");  // from what was kept
        c.apply(*this);
        EXPECT_EQ(read("d", "title"), c.title);
      }
    }
  }
}

// Another program copies the catalogue in keeping its times (cp -p) and, within the same
// second, rewrites it in place at the same size with the time put back: CD Info's OK
// after it keeps that edit rather than writing the text from before it back.
TEST_F(ProfileCache, EditWithinTheSecondIsNotWrittenOver) {
  WholeSecondTimes times(true);
  timespec hourAgo{};
  clock_gettime(CLOCK_REALTIME, &hourAgo);
  hourAgo.tv_sec -= 3600;
  put("cdplayer.ini", "[d]\r\ntitle=Blue Train\r\n");
  setModified(hourAgo);
  ASSERT_EQ(read("d", "title"), "Blue Train");
  overwrite("[d]\r\ntitle=Red Trains\r\n");
  setModified(hourAgo);

  ASSERT_EQ(WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini"), TRUE);
  EXPECT_EQ(contents("cdplayer.ini"), "[d]\r\ntitle=Red Trains\r\nartist=John Coltrane\r\n");
}

// The last of three writes, as CD Info's OK makes, while another program added a disc
// between the second and the third: the file ends up with all of it.
TEST_F(ProfileCache, WriteBuildsOnAnotherProgramsChange) {
  put("cdplayer.ini", "; catalogue\n[d]\ntitle=old\n");
  ASSERT_EQ(WritePrivateProfileStringA("d", "title", "Blue Train", "cdplayer.ini"), TRUE);
  ASSERT_EQ(WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini"), TRUE);
  std::string written = *contents("cdplayer.ini");
  overwrite(written + "[e]\ntitle=Kind of Blue\n");
  ASSERT_EQ(WritePrivateProfileStringA("d", "Genre", "Jazz", "cdplayer.ini"), TRUE);
  EXPECT_EQ(contents("cdplayer.ini"),
            "; catalogue\n[d]\ntitle=Blue Train\nartist=John Coltrane\nGenre=Jazz\n[e]\ntitle=Kind of Blue\n");
  EXPECT_EQ(read("e", "title"), "Kind of Blue");
}

TEST_F(ProfileCache, FailedWriteLeavesWhatTheFileHolds) {
  put("cdplayer.ini", "[d]\r\ntitle=Blue Train\r\n");
  ASSERT_EQ(read("d", "title"), "Blue Train");
  fs::permissions(path("cdplayer.ini"), fs::perms(0444));
  EXPECT_EQ(WritePrivateProfileStringA("d", "title", "Red Train", "cdplayer.ini"), FALSE);
  EXPECT_EQ(read("d", "title"), "Blue Train");
  fs::permissions(path("cdplayer.ini"), fs::perms(0644));
  EXPECT_EQ(WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini"), TRUE);
  EXPECT_EQ(contents("cdplayer.ini"), "[d]\r\ntitle=Blue Train\r\nartist=John Coltrane\r\n");
}

// Two files in turn: each read is of the file it names.
TEST_F(ProfileCache, EachFileReadsAsItself) {
  put("cdplayer.ini", "[d]\r\ntitle=Blue Train\r\n");
  put("other.ini", "[d]\r\ntitle=Giant Steps\r\n");
  char buffer[64];
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(read("d", "title"), "Blue Train");
    GetPrivateProfileStringA("d", "title", "", buffer, sizeof buffer, "other.ini");
    EXPECT_STREQ(buffer, "Giant Steps");
  }
}
