// The program as a process: without a desktop session, or in a Wayland one without
// XWayland, it says so and ends; with RONDISK_SCREENSHOT it saves its windows as a
// picture and quits.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <algorithm>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts the built program as a child process in an environment chosen by the test and judges it
// from outside: by its exit code, by what it wrote to stderr and by the picture it left. Each test
// passes its own variables to run(), which adds the shared ones, waits for the end and returns an
// Outcome. The files of a test live in the directory that SetUp makes and TearDown removes, so
// paths built from dir_ hold only within one test.
struct Outcome {
  int code = -1;
  std::string errors;
};

class ProgramProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/rondisk-qt-process-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_TRUE(made);
    dir_ = made;
  }
  void TearDown() override {
    // With an error code remove_all does not throw for a file system error, so a failed cleanup
    // does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs rondisk with only these environment variables (and PATH), up to 60 seconds.
  Outcome run(std::vector<std::string> env) {
    env.push_back(std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"));
    env.push_back("HOME=" + dir_);
    env.push_back("RONDISK_REGISTRY=" + dir_ + "/registry.reg");
    env.push_back("RONDISK_WINDIR=" + dir_ + "/windows");
    std::vector<char*> envp;
    // These pointers lead into the strings of env. Adding to env after this loop could move the
    // strings and leave envp dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = RD_RONDISK_PATH;
    char* argv[] = {program.data(), nullptr};
    std::string errors = dir_ + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome out;
    if (spawned != 0) return out;
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child still runs. Each round sleeps 20 ms and adds
    // 20, so the limit is passed after 3001 sleeps, at 60020.
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 20) {
      if (waited > 60000) {
        kill(pid, SIGKILL);
        // The killed child still has to be collected. Its status then tells of a signal and not of
        // an exit, so the code becomes -1.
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
  // In whole numbers the bounds are 1458 / 4 = 364 across and 377 / 8 = 47 down.
  EXPECT_GT(picture.height(), 29 * 13 / 8);
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 128, 128));
}

}  // namespace
