// The program as a process: without a desktop session, in a Wayland one without XWayland,
// or with one it cannot use, it says so and ends; with RONDISK_SCREENSHOT it saves its
// windows as a picture and quits; a second copy ends at once.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <algorithm>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/tempfiles.h"

namespace {

struct Outcome {
  int code = -1;
  std::string errors;
};

class ProgramProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rondisk-qt-process-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_TRUE(made);
    dir_ = made;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts rondisk with only these environment variables (and PATH, HOME and the
  // registry's and Windows folder's places where they are not given), its standard error
  // into `errors`, as the user `uid` when one is given; -1 when it cannot start.
  pid_t start(std::vector<std::string> env, const std::string& errors, uid_t uid = ~uid_t{0}) {
    auto given = [&env](const std::string& name) {
      return std::any_of(env.begin(), env.end(), [&name](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    };
    env.push_back(std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"));
    if (!given("HOME")) env.push_back("HOME=" + dir_);
    if (!given("RONDISK_REGISTRY")) env.push_back("RONDISK_REGISTRY=" + dir_ + "/registry.reg");
    if (!given("RONDISK_WINDIR")) env.push_back("RONDISK_WINDIR=" + dir_ + "/windows");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = RD_RONDISK_PATH;
    if (uid != ~uid_t{0}) {
      // A copy in the test's folder: the build may lie where the other user cannot reach
      // (a checkout in /root).
      std::string copy = dir_ + "/rondisk";
      std::error_code ec;
      if (!std::filesystem::exists(copy) && !std::filesystem::copy_file(program, copy, ec)) return -1;
      program = copy;
    }
    char* argv[] = {program.data(), nullptr};
    if (uid != ~uid_t{0}) {
      pid_t pid = fork();
      if (pid == 0) {
        int out = open("/dev/null", O_WRONLY), err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(127);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
      }
      return pid;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }

  // Waits up to 60 seconds for a started rondisk to end.
  Outcome finish(pid_t pid, const std::string& errors) {
    Outcome out;
    if (pid < 0) return out;
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 20) {
      if (waited > 60000) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "rondisk did not end";
        break;
      }
      usleep(20000);
    }
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    out.errors = text.str();
    return out;
  }

  Outcome run(std::vector<std::string> env) {
    std::string errors = dir_ + "/stderr.txt";
    return finish(start(std::move(env), errors), errors);
  }

  std::string dir_;
};

TEST_F(ProgramProcess, WithoutADesktopSessionItSaysSoAndEnds) {
  Outcome out = run({"RONDISK_DRIVE=demo", "RONDISK_AUDIO=null"});
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.errors.find("no desktop session"), std::string::npos) << out.errors;
  EXPECT_NE(out.errors.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << out.errors;
}

TEST_F(ProgramProcess, InAWaylandSessionWithoutXWaylandItSaysInOneLineThatItNeedsX11) {
  Outcome out = run({"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "RONDISK_DRIVE=demo", "RONDISK_AUDIO=null"});
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.errors.find("needs X11 or XWayland"), std::string::npos) << out.errors;
  EXPECT_EQ(std::count(out.errors.begin(), out.errors.end(), '\n'), 1) << out.errors;
}

TEST_F(ProgramProcess, ItSavesAScreenshotOfItsWindowsAndQuits) {
  std::string shot = dir_ + "/shot.png";
  std::string runtime = dir_ + "/run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  Outcome out = run({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime, "RONDISK_DRIVE=demo",
                     "RONDISK_AUDIO=null", "RONDISK_SCREENSHOT=" + shot, "RONDISK_SCREENSHOT_DELAY=200"});
  EXPECT_EQ(out.code, 0) << out.errors;
  EXPECT_NE(out.errors.find("screenshot saved to " + shot), std::string::npos) << out.errors;
  QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  // The player (243 by 29 dialog units, at least 6 by 13 pixels to the unit's 4 by 8)
  // in its frame on the desktop colour.
  EXPECT_GT(picture.width(), 243 * 6 / 4);
  EXPECT_GT(picture.height(), 29 * 13 / 8);
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 128, 128));
}

// A TCP port on the loopback that takes connections and never says a word: an X display
// 127.0.0.1:N that does not answer.
class SilentDisplay {
 public:
  SilentDisplay() {
    for (int n = 40; n < 100 && display_.empty(); ++n) {
      fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0)
        display_ = "127.0.0.1:" + std::to_string(n);
      else
        close(fd_);
    }
  }
  ~SilentDisplay() {
    if (!display_.empty()) close(fd_);
  }
  const std::string& display() const { return display_; }

 private:
  int fd_ = -1;
  std::string display_;
};

// A platform Qt has not, or a display that cannot be opened or does not answer: one line
// says what is wrong and how to run instead, and the player ends with 1 (Qt would abort).
TEST_F(ProgramProcess, ADisplayThatCannotBeUsedIsSaidInOneLine) {
  SilentDisplay silent;
  ASSERT_FALSE(silent.display().empty());
  int unused = 4000;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
  struct Case {
    std::string setting;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"QT_QPA_PLATFORM=nosuchplatform", {"QT_QPA_PLATFORM=nosuchplatform", "offscreen", "xcb"}},
      {"QT_QPA_PLATFORM=xcb", {"DISPLAY is not set", "xvfb-run"}},
      {"DISPLAY=:" + std::to_string(unused), {":" + std::to_string(unused), "cannot be opened", "QT_QPA_PLATFORM=offscreen"}},
      {"DISPLAY=" + silent.display(), {silent.display(), "does not answer", "xvfb-run"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Outcome out = run({c.setting, "RONDISK_DRIVE=demo", "RONDISK_AUDIO=null"});
    EXPECT_EQ(out.code, 1) << out.errors;
    EXPECT_EQ(std::count(out.errors.begin(), out.errors.end(), '\n'), 1) << out.errors;
    for (const std::string& word : c.says) EXPECT_NE(out.errors.find(word), std::string::npos) << out.errors;
  }
}

// Whether the player's marker of the user `uid` is bound: the abstract socket it holds
// when no runtime folder can be trusted.
bool markerSocketBound(uid_t uid) {
  std::ifstream in("/proc/net/unix");
  std::string wanted = "@rondisk-" + std::to_string(uid) + "-Rondisk3";
  for (std::string line; std::getline(in, line);)
    if (line.size() >= wanted.size() && line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0)
      return true;
  return false;
}

void waitForMarker(uid_t uid) {
  for (int waited = 0; waited < 30000 && !markerSocketBound(uid); waited += 20) usleep(20000);
}

// Without XDG_RUNTIME_DIR, and with the shared fallback folder open to everyone, the
// copies still find one marker: the second ends at once, and no folder is left per copy;
// the marker goes with the first copy.
TEST_F(ProgramProcess, WithoutARuntimeDirectoryASecondCopyEndsAtOnce) {
  std::string tmp = dir_ + "/tmp";
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  std::string shared = tmp + "/rondisk-" + std::to_string(getuid());
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + tmp, "RONDISK_DRIVE=demo",
                               "RONDISK_AUDIO=null"};
  // The first copy shows its window until it is ended.
  std::string firstErrors = dir_ + "/first.txt";
  pid_t first = start(env, firstErrors);
  ASSERT_GT(first, 0);
  waitForMarker(getuid());
  // A second copy that would stay saves its picture late and then quits; one that finds
  // the first ends without a picture.
  env.push_back("RONDISK_SCREENSHOT=" + dir_ + "/second.png");
  env.push_back("RONDISK_SCREENSHOT_DELAY=15000");
  Outcome second = run(env);
  kill(first, SIGTERM);
  Outcome firstOut = finish(first, firstErrors);
  EXPECT_EQ(second.code, 0) << second.errors;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/second.png")) << "the second copy ran: " << second.errors;
  EXPECT_NE(firstOut.errors.find(shared + " is not this user's alone"), std::string::npos) << firstOut.errors;
  EXPECT_FALSE(markerSocketBound(getuid())) << "the copy that ended left its marker";
  // Qt makes a runtime folder of its own there (runtime-USER) when it looks for the session
  // bus; none of ours is left.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp))
    if (e.path().filename().string().rfind("runtime-", 0) != 0) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"rondisk-" + std::to_string(getuid())});
}

// The user nobody, whose /tmp/rondisk-65534 root made first (0700) and whose home does not
// exist, starts the player twice, each copy with a cache of its own: one runs, and it
// says that no private runtime folder could be had.
TEST_F(ProgramProcess, ASquattedRuntimeFolderStillLetsOneCopyRun) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make the folder another user's (the kernel tests cover the rest)";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  std::string tmp = dir_ + "/tmp", own = dir_ + "/nobody";
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
  ASSERT_EQ(mkdir((tmp + "/rondisk-65534").c_str(), 0700), 0);  // root's
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
  auto copy = [&](const std::string& cache) {
    return std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "HOME=/nonexistent", "TMPDIR=" + tmp,
                                    "XDG_CACHE_HOME=" + own + "/" + cache, "RONDISK_REGISTRY=" + own + "/registry.reg",
                                    "RONDISK_WINDIR=" + own + "/windows", "RONDISK_DRIVE=demo", "RONDISK_AUDIO=null"};
  };
  std::string firstErrors = dir_ + "/first.txt";
  pid_t first = start(copy("cache1"), firstErrors, kNobody);
  ASSERT_GT(first, 0);
  waitForMarker(kNobody);
  std::vector<std::string> env = copy("cache2");
  env.push_back("RONDISK_SCREENSHOT=" + own + "/second.png");
  env.push_back("RONDISK_SCREENSHOT_DELAY=15000");
  std::string secondErrors = dir_ + "/second.txt";
  Outcome second = finish(start(env, secondErrors, kNobody), secondErrors);
  kill(first, SIGTERM);
  Outcome firstOut = finish(first, firstErrors);
  EXPECT_EQ(second.code, 0) << second.errors;
  EXPECT_FALSE(std::filesystem::exists(own + "/second.png")) << "two copies ran: " << second.errors;
  EXPECT_EQ(firstOut.code, 0) << firstOut.errors;
  EXPECT_NE(firstOut.errors.find(tmp + "/rondisk-65534 is not this user's alone"), std::string::npos)
      << firstOut.errors;
}

}  // namespace
