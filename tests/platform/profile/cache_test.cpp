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
#include "platform/base/mainthread.h"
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
  using WindowsDirTest::onDisk;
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

// A file server whose clock is an hour behind ours, in whole seconds: every stamp looks
// settled, and two changes in one second still look the same.
int laggingServerStat(const char* path, struct stat* out) {
  if (wholeSecondStat(path, out) != 0) return -1;
  out->st_mtim.tv_sec -= 3600;
  out->st_ctim.tv_sec -= 3600;
  return 0;
}

class WholeSecondTimes {
 public:
  explicit WholeSecondTimes(bool on, rd::filestamp::StatFunction how = wholeSecondStat) {
    if (on) rd::filestamp::setStatFunction(how);
  }
  ~WholeSecondTimes() { rd::filestamp::setStatFunction(nullptr); }
};

// `text` with `from` (found once) replaced by `to` of the same length, as a program that
// rewrites a file in place leaves its size.
std::string sameSizeEdit(std::string text, const std::string& from, const std::string& to) {
  EXPECT_EQ(from.size(), to.size());
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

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

// Right after our replace no stamp tells another program's change in the same tick from
// ours; the reload takes what we wrote on the proof of its bytes. The times here are a
// server's an hour behind in whole seconds: the file read before the OK counts as settled
// (as one read a while before does), and a change within the second leaves the stamp as it
// was. Another program rewrites the file in place, same size, right after our replace:
// what touches our section or where it ends is seen at once, what it does elsewhere is
// kept by our next write.
TEST_F(ProfileCache, InPlaceEditRightAfterOurReplaceIsSeen) {
  const std::string before = "[a]\r\nx=1\r\n[d]\r\ntitle=old\r\n[e]\r\nartist=Miles\r\n";
  struct Edit {
    const char* name;
    const char* from;
    const char* to;
    const char* key;  // of [d]
    const char* reads;
  };
  const Edit edits[] = {
      {"our section's value", "title=Blue Train", "title=Red Trains", "title", "Red Trains"},
      {"the header after ours no longer one", "[e]", ";e]", "artist", "Miles"},
      {"our header no longer starts a line", "x=1\r\n[d]", "x=1  [d]", "title", "(none)"},
      {"another section's value", "x=1", "x=2", "title", "Blue Train"},
  };
  WholeSecondTimes times(true, laggingServerStat);
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    put("cdplayer.ini", before);
    ASSERT_EQ(read("d", "title"), "old");
    ASSERT_TRUE(WritePrivateProfileStringA("d", "title", "Blue Train", "cdplayer.ini"));
    ASSERT_EQ(read("d", "title"), "Blue Train");  // the reload, which puts the write in place
    std::string theirs = sameSizeEdit(onDisk(), e.from, e.to);
    overwrite(theirs);
    EXPECT_EQ(read("d", e.key), e.reads);
    EXPECT_EQ(read("d", e.key), e.reads);
    if (std::string(e.reads) == "Blue Train") {
      ASSERT_TRUE(WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini"));
      EXPECT_EQ(contents("cdplayer.ini"), theirs.insert(theirs.find("[e]"), "artist=John Coltrane\r\n"));
    }
  }
}

// Another program renames its own file in, of the same size and times and with our section's
// bytes where we wrote them, but a section of the same name before it: its file is read.
TEST_F(ProfileCache, ReplaceRightAfterOursIsSeen) {
  WholeSecondTimes times(true, laggingServerStat);
  put("cdplayer.ini", "[x]\r\ntitle=Them\r\n[d]\r\ntitle=old\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("d", "title", "Blue Train", "cdplayer.ini"));
  ASSERT_EQ(read("d", "title"), "Blue Train");
  timespec ours = modified();
  put("new.ini", "[d]\r\ntitle=Them\r\n[d]\r\ntitle=Blue Train\r\n");
  fs::rename(path("new.ini"), path("cdplayer.ini"));
  setModified(ours);
  EXPECT_EQ(read("d", "title"), "Them");
}

// What the proof cannot see: the same file rewritten in place. The reload may still read our
// section; once the thread has looked for work, the file is read afresh and the earlier
// section found.
TEST_F(ProfileCache, EarlierSectionOfOurNamePutInPlaceIsSeenOnceTheThreadIsIdle) {
  WholeSecondTimes times(true, laggingServerStat);
  put("cdplayer.ini", "[x]\r\ntitle=Them\r\n[d]\r\ntitle=old\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("d", "title", "Blue Train", "cdplayer.ini"));
  ASSERT_EQ(read("d", "title"), "Blue Train");
  overwrite("[d]\r\ntitle=Them\r\n[d]\r\ntitle=Blue Train\r\n");
  rd::mainthread::runPending();
  EXPECT_EQ(read("d", "title"), "Them");
}
