// One scenario file run against the real program on the headless screen, with the
// simulated drive and the manual clock. The program runs on this process's stack: each
// time it waits for input, the screen hands over to the runner, which reads lines until
// one gives the program something to do.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "screens/headless/headless.h"
#include "script.h"
#include "state.h"

namespace rd::mci {
class FaultDrive;
class SimDrive;
}

namespace scenario {

class Runner {
 public:
  explicit Runner(Script script);
  ~Runner();
  // Runs the file; returns (or exits with) 0 when every expectation held, 1 when one
  // failed, 2 when the file has a line that is not understood.
  [[noreturn]] void run();

 private:
  enum class Flow { Continue, ToProgram };

  bool validate();
  bool validateLine(const Line& line, bool started, std::string* why);
  void onWait();
  Flow execute(const Line& line);
  Flow world(const Line& line);
  Flow action(const Line& line);
  void check(const Line& line);
  void start(const Line& line);
  bool stepAdvance();
  [[noreturn]] void finish();
  [[noreturn]] void abortLine(const Line& line, const std::string& why, int code);
  void fail(const Line& line, const std::string& why);
  Context context() const;
  HWND activeWindow(const Line& line);
  HWND control(const Line& line, const std::string& name);
  void printState();
  bool eventMatches(const std::string& pattern, const std::string& event) const;
  int countEvents(const std::string& pattern) const;
  void setUpEnvironment();

  Script script_;
  size_t next_ = 0;
  int expects_ = 0;
  int failures_ = 0;
  bool running_ = false;
  bool muted_ = false;
  std::optional<rd::Millis> advanceTarget_;
  std::shared_ptr<rd::mci::SimDrive> drive_;
  std::shared_ptr<rd::mci::FaultDrive> faults_;  // wraps drive_: what the device is given
  bool noDrive_ = false;
  std::vector<std::string> events_;
  rd::HeadlessScreen screen_;
  rd::ManualClock* clock_ = nullptr;
  std::string exePath_ = "Z:\\opt\\rondisk\\rondisk.exe";
  std::string tempDir_;
  HWND player_ = nullptr;
  State snapshot_;
  int holderPipe_ = -1;
};

}  // namespace scenario
