// The whole program in this process, on a screen nobody looks at: its own folders, the
// manual clock, and a step the test takes each time the program waits for input.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/user/screen.h"

namespace cdiotest {

// Waiting, it lets the test act, then moves the manual clock on to the next alarm, or waits
// for the playback thread to wake it. After an act (the step returns true) the clock stays
// until the program has taken what the user did: a step would let the playback thread
// write on meanwhile.
class TestScreen final : public rd::Screen {
 public:
  TestScreen(rd::ManualClock& clock, std::function<bool(HWND player)> onIdle) : clock_(clock), onIdle_(std::move(onIdle)) {}

  void changed(HWND window, rd::Change what) override;
  void wait(std::optional<rd::Millis> deadline) override;
  void wake() override;

  bool stuck = false;

 private:
  rd::ManualClock& clock_;
  std::function<bool(HWND)> onIdle_;
  HWND player_ = nullptr;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

// The environment the program reads, its registry, Windows directory and desktop folders
// inside `dir`; the environment as it was comes back with the end of the object.
class ProgramEnvironment {
 public:
  explicit ProgramEnvironment(const std::filesystem::path& dir);
  ~ProgramEnvironment();
  ProgramEnvironment(const ProgramEnvironment&) = delete;
  ProgramEnvironment& operator=(const ProgramEnvironment&) = delete;

  // Changes one value of the installed environment.
  void set(std::string rd::Environment::*field, const std::string& value);

 private:
  rd::Environment saved_ = rd::environment();
};
// Runs the program with `commandLine` on `screen` until it ends.
void runProgram(rd::Screen& screen, const char* commandLine);

}  // namespace cdiotest
