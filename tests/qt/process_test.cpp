// The program as a process: without a desktop session it says so and ends; with
// RONDISK_SCREENSHOT it saves its windows as a picture and quits.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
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

  // Starts rondisk with only these environment variables (and PATH), its standard error
  // into `errors`; -1 when it cannot start.
  pid_t start(std::vector<std::string> env, const std::string& errors) {
    env.push_back(std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"));
    env.push_back("HOME=" + dir_);
    env.push_back("RONDISK_REGISTRY=" + dir_ + "/registry.reg");
    env.push_back("RONDISK_WINDIR=" + dir_ + "/windows");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = RD_RONDISK_PATH;
    char* argv[] = {program.data(), nullptr};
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

// Without XDG_RUNTIME_DIR, and with the shared fallback folder open to everyone, the
// copies still find one marker: the second ends at once, and no folder is left per copy.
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
  std::string marker = dir_ + "/.cache/rondisk/runtime-" + rd::tempfiles::hostName() + "/rondisk/Rondisk3.lock";
  for (int waited = 0; waited < 30000 && !std::filesystem::exists(marker); waited += 20) usleep(20000);
  // A second copy that would stay saves its picture late and then quits; one that finds
  // the first ends without a picture.
  env.push_back("RONDISK_SCREENSHOT=" + dir_ + "/second.png");
  env.push_back("RONDISK_SCREENSHOT_DELAY=15000");
  Outcome second = run(env);
  kill(first, SIGTERM);
  finish(first, firstErrors);
  EXPECT_EQ(second.code, 0) << second.errors;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/second.png")) << "the second copy ran: " << second.errors;
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"rondisk-" + std::to_string(getuid())});
}

}  // namespace
