/*
 * Runs the application inside the test process by calling AfxWinMain with a TestScreen installed.
 * The screen remembers the first window created, and each wait offers it to the test's callback
 * before stepping the clock or blocking until wake() sets the shared flag. ProgramEnvironment has
 * to outlive the run, as its destructor puts the earlier environment back.
 */
#include "programrun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  if (player_ && onIdle_(player_)) return;
  if (deadline) {
    clock_.stepTowards(*deadline);
    return;
  }
  // Without a deadline there is no alarm to step to, so this blocks in real time. A wake() that
  // came before the wait is not lost, because the flag stays set until it is taken.
  std::unique_lock lock(mutex_);
  if (!woken_.wait_for(lock, std::chrono::seconds(10), [this] { return wake_; })) {
    ADD_FAILURE() << "the program waits for something that does not come";
    stuck = true;
    // Released before the click: a wake() called from within it on this thread would block on the
    // same mutex.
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

ProgramEnvironment::ProgramEnvironment(const std::filesystem::path& dir) {
  rd::Environment e = saved_;
  e.windowsDir = dir / "windows";
  e.registry = dir / "registry.reg";
  e.runtimeDir = dir / "run";
  e.configHome = dir / "config";
  e.cacheHome = dir / "cache";
  e.dataHome = dir / "data";
  mkdir((dir / "run").c_str(), 0700);
  mkdir((dir / "windows").c_str(), 0755);
  rd::setEnvironment(e);
  rd::paths::reset();
}

ProgramEnvironment::~ProgramEnvironment() {
  rd::setEnvironment(saved_);
  rd::paths::reset();
}

void ProgramEnvironment::set(std::string rd::Environment::*field, const std::string& value) {
  // Starts from the installed environment, not saved_, so the redirected folders stay.
  rd::Environment e = rd::environment();
  e.*field = value;
  rd::setEnvironment(e);
}

void runProgram(rd::Screen& screen, const char* commandLine) {
  rd::setScreen(&screen);
  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule("Z:\\opt\\rondisk\\rondisk.exe", resources, count);
  std::string cmdLine = commandLine;
  AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);
  rd::setScreen(nullptr);
}

}  // namespace cdiotest
