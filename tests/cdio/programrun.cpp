/*
 * Runs the whole program inside the test process, on a screen that replaces waiting for the user
 * with the test's own steps. runProgram installs the screen and stays in AfxWinMain until the
 * program ends; meanwhile each wait() calls the test's idle callback and then moves the clock or
 * blocks until wake(). keepProgramIn points the program's directories into the test's own and
 * belongs before the run.
 */
#include "programrun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "afx/app.h"
#include "platform/api/user.h"
#include "platform/kernel/paths.h"
#include "platform/user/input.h"
#include "res/resource.h"
#include "res/resources.h"

namespace cdiotest {

void TestScreen::changed(HWND window, rd::Change what) {
  if (what == rd::Change::Created && !player_) player_ = window;  // the program's first window
}

void TestScreen::wait(std::optional<rd::Millis> deadline) {
  if (player_) onIdle_(player_);
  if (deadline) {
    // A wait with a deadline takes no real time: the manual clock is stepped instead.
    clock_.stepTowards(*deadline);
    return;
  }
  std::unique_lock lock(mutex_);
  // wake_ stays set until a wait consumes it, so a wake() that comes before this line is not lost.
  if (!woken_.wait_for(lock, std::chrono::seconds(10), [this] { return wake_; })) {
    ADD_FAILURE() << "the program waits for something that does not come";
    stuck = true;
    // wake() takes the same mutex, so the click, which runs program code, must not happen while it
    // is held.
    lock.unlock();
    if (player_) rd::input::click(GetDlgItem(player_, IDC_OFF));
    return;
  }
  wake_ = false;
}

void TestScreen::wake() {
  std::lock_guard lock(mutex_);
  wake_ = true;
  woken_.notify_all();
}

void keepProgramIn(const std::filesystem::path& dir) {
  auto set = [&](const char* name, const char* sub) { setenv(name, (dir / sub).c_str(), 1); };
  set("RONDISK_WINDIR", "windows");
  set("RONDISK_REGISTRY", "registry.reg");
  set("XDG_RUNTIME_DIR", "run");
  set("XDG_CONFIG_HOME", "config");
  set("XDG_CACHE_HOME", "cache");
  set("XDG_DATA_HOME", "data");
  mkdir((dir / "run").c_str(), 0700);
  mkdir((dir / "windows").c_str(), 0755);
  // Comes after the variables are set, so that paths are worked out anew from them.
  rd::paths::reset();
}

void runProgram(rd::Screen& screen, const char* commandLine) {
  rd::setScreen(&screen);
  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule("Z:\\opt\\rondisk\\rondisk.exe", resources, count);
  // AfxWinMain takes a writable command line, hence the copy.
  std::string cmdLine = commandLine;
  AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);
  rd::setScreen(nullptr);
}

}  // namespace cdiotest
