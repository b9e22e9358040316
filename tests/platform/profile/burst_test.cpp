// The writes of one burst (CD Info's OK: title, artist, Genre) reach the disk in one replace
// of the file: before the program reads it again, when the thread is idle, and before the
// process ends. A crash before that loses the burst and nothing else; another program's
// change meanwhile is kept.
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/api/kernel.h"
#include "platform/base/mainthread.h"
#include "windows_dir.h"

namespace {

class ProfileBurst : public WindowsDirTest {
 protected:
  // CD Info's OK.
  static void ok(const char* title, const char* artist, const char* genre) {
    ASSERT_TRUE(WritePrivateProfileStringA("d", "title", title, "cdplayer.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("d", "artist", artist, "cdplayer.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("d", "Genre", genre, "cdplayer.ini"));
  }
  static std::string read(const char* key) {
    char buffer[64];
    GetPrivateProfileStringA("d", key, "(none)", buffer, sizeof buffer, "cdplayer.ini");
    return buffer;
  }
  // How often `during` put a file in place under the catalogue's name.
  int replacesDuring(const std::function<void()>& during) const {
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, dir_.c_str(), IN_MOVED_TO), 0);
    during();
    int replaces = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if (event->len && std::string(event->name) == "cdplayer.ini") ++replaces;
        at += sizeof(inotify_event) + event->len;
      }
    }
    ::close(watch);
    return replaces;
  }

  static constexpr const char* kBefore = "[d]\r\ntitle=old\r\n[e]\r\ntitle=Kind of Blue\r\n";
  static constexpr const char* kAfterOk =
      "[d]\r\ntitle=Blue Train\r\nartist=John Coltrane\r\nGenre=Jazz\r\n[e]\r\ntitle=Kind of Blue\r\n";
};

TEST_F(ProfileBurst, ThreeWritesReplaceTheFileOnceAndTheReadAfterSeesAll) {
  put("cdplayer.ini", kBefore);
  ASSERT_EQ(read("title"), "old");
  int replaces = replacesDuring([&] {
    ok("Blue Train", "John Coltrane", "Jazz");
    EXPECT_EQ(onDisk(), kBefore) << "written before the burst ended";
    EXPECT_EQ(read("title"), "Blue Train");
    EXPECT_EQ(read("artist"), "John Coltrane");
    EXPECT_EQ(read("Genre"), "Jazz");
  });
  EXPECT_EQ(replaces, 1);
  EXPECT_EQ(onDisk(), kAfterOk);
}

TEST_F(ProfileBurst, WrittenWhenTheThreadIsIdle) {
  put("cdplayer.ini", kBefore);
  int replaces = replacesDuring([&] {
    ok("Blue Train", "John Coltrane", "Jazz");
    rd::mainthread::runPending();  // the message loop, with nothing else to do
  });
  EXPECT_EQ(replaces, 1);
  EXPECT_EQ(onDisk(), kAfterOk);
}

// A program that rewrites the catalogue between the burst and its flush, and one that adds a
// disc in the middle of the burst: both changes stay, and so does the burst.
TEST_F(ProfileBurst, AnotherProgramsChangeMeanwhileIsKept) {
  put("cdplayer.ini", kBefore);
  ASSERT_EQ(read("title"), "old");
  ASSERT_TRUE(WritePrivateProfileStringA("d", "title", "Blue Train", "cdplayer.ini"));
  put("cdplayer.ini", std::string(kBefore) + "[f]\r\ntitle=Giant Steps\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("d", "Genre", "Jazz", "cdplayer.ini"));
  put("cdplayer.ini", std::string("; kept by hand\r\n") + kBefore + "[f]\r\ntitle=Giant Steps\r\n");
  EXPECT_EQ(contents("cdplayer.ini"), "; kept by hand\r\n[d]\r\ntitle=Blue Train\r\nartist=John Coltrane\r\nGenre=Jazz\r\n"
                                      "[e]\r\ntitle=Kind of Blue\r\n[f]\r\ntitle=Giant Steps\r\n");
}

// The player as a child process: it ends normally after an OK, or is killed (here: ends
// without its exit handlers) after one OK was written and a second one was made.
TEST_F(ProfileBurst, ProcessEndWritesTheBurstAndACrashLosesOnlyIt) {
  for (bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "killed" : "ended");
    put("cdplayer.ini", kBefore);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WritePrivateProfileStringA("d", "title", "Blue Train", "cdplayer.ini");
      WritePrivateProfileStringA("d", "artist", "John Coltrane", "cdplayer.ini");
      WritePrivateProfileStringA("d", "Genre", "Jazz", "cdplayer.ini");
      if (!crash) std::exit(0);
      WritePrivateProfileStringA(nullptr, nullptr, nullptr, "cdplayer.ini");
      WritePrivateProfileStringA("d", "title", "Giant Steps", "cdplayer.ini");
      WritePrivateProfileStringA("e", "title", "Giant Steps", "cdplayer.ini");
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(onDisk(), kAfterOk);
  }
}

}  // namespace
