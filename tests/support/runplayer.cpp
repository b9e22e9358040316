/*
 * Forks a child that runs AfxWinMain against a simulated drive and a manual clock, then turns the
 * child's exit code into one expectation in the parent. The steps become closures in the
 * StepScreen's queue, so the program's own waits drive the test. The environment, clock, screen
 * and drive are in place before `before` runs, and both it and the program find them there.
 */
#include "runplayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "platform/base/environment.h"
#include "platform/kernel/paths.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/sim/simdrive.h"
#include "platform/mci/timefmt.h"
#include "platform/user/screen.h"
#include "res/resources.h"

namespace {

class StepScreen final : public rd::Screen {
 public:
  std::deque<std::function<void()>> steps;
  void wait(std::optional<rd::Millis>) override {
    if (steps.empty()) {
      PostQuitMessage(0);
      return;
    }
    // Taken off the queue before it runs: a wait inside the step then runs the next step, not this
    // one again.
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
  }
};

}  // namespace

void runPlayer(std::function<void()> before, std::vector<std::function<void(CPlayerDlg&)>> steps,
               std::function<void()> after) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char dir[] = "/tmp/rondisk-player-XXXXXX";
    if (!mkdtemp(dir)) _exit(3);
    std::string d = dir;
    rd::setVariable(&rd::Environment::windowsDir, d + "/windows");
    rd::setVariable(&rd::Environment::registry, d + "/registry.reg");
    rd::setVariable(&rd::Environment::runtimeDir, d + "/run");
    // The desktop's own files (mimeapps.list) stay out of reach; xdg-mime, which the
    // tests ask what the desktop reads, looks in the same place.
    rd::setVariable(&rd::Environment::configHome, d + "/config");
    mkdir((d + "/run").c_str(), 0700);
    rd::paths::reset();
    rd::setClock(std::make_unique<rd::ManualClock>());
    StepScreen screen;
    rd::setScreen(&screen);
    rd::mci::SimDisc disc;
    disc.tracks.assign(12, rd::mci::SimTrack{rd::mci::msfToFrames(3, 0, 0), true});
    auto drive = std::make_shared<rd::mci::SimDrive>(disc);
    rd::mci::setDrive(drive);
    int count = 0;
    const RDRESOURCE* resources = RondiskResources(&count);
    HINSTANCE instance = RdRegisterModule("Z:\\opt\\rondisk\\rondisk.exe", resources, count);
    before();
    // Each closure looks up the main window when it runs, since AfxWinMain has not been called
    // yet.
    for (auto& step : steps)
      screen.steps.push_back([step] { step(*dynamic_cast<CPlayerDlg*>(AfxGetMainWnd())); });
    char cmdLine[] = "";
    AfxWinMain(instance, nullptr, cmdLine, SW_SHOWDEFAULT);
    after();
    std::filesystem::remove_all(d);
    // _exit does not flush stdio, so failure messages still in the buffer would be lost.
    std::fflush(stdout);
    // Leaves without returning into the child's copy of the test runner; the exit code carries the
    // result.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the player's checks failed (see above)";
}

void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    DispatchMessageA(&msg);
  }
}
