// The real program on the Qt screen (offscreen), in-process: a temporary registry,
// Windows directory and runtime directory, a simulated drive, a manual clock, and a
// script of steps that runs from a Qt timer inside the program's own waits.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/mci/drives/fault/faultdrive.h"
#include "platform/mci/drives/sim/simdrive.h"
#include "platform/winapi.h"

namespace qttest {

// A step is called on each tick (the program is then waiting for input) until it says
// it is done.
struct Step {
  std::function<bool()> done;
  std::string what;
};
Step act(std::function<void()> action);
Step until(std::function<bool()> condition, std::string what);

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // A value under HKLM\SOFTWARE\Kelmora\Rondisk, before run().
  void setting(const std::string& name, const std::string& value);
  // The disc's catalogue entry (the drive answers identity 255, section FF).
  void catalogue(const std::string& title, const std::string& artist, const std::string& genre);
  void insert(const std::vector<std::string>& discWords);
  // The command line the program starts with (after its own name), before run().
  void commandLine(const std::string& line) { cmdLine_ = line; }

  // Runs the program until it ends; fails the test if a step does not come true in
  // time (the program is then told to quit) or the program ends before the last step.
  void run(std::vector<Step> steps);

  rd::ManualClock& clock() { return *clock_; }
  rd::mci::SimDrive& drive() { return *drive_; }
  // What the device is given: the drive wrapped in faults.
  rd::mci::FaultDrive& faults() { return *faults_; }
  // Event lines of the run ("mci play ...", "dialog open settings").
  const std::vector<std::string>& events() const { return events_; }
  bool sawEvent(const std::string& prefix) const;

 private:
  std::string dir_;
  std::string cmdLine_;
  rd::ManualClock* clock_ = nullptr;
  std::shared_ptr<rd::mci::SimDrive> drive_;
  std::shared_ptr<rd::mci::FaultDrive> faults_;
  std::vector<std::string> events_;
};

// The program's windows.
HWND windowNamed(const std::string& name);  // the top-level window of that template
bool activeIs(const std::string& name);     // it takes the input now (top of the modal stack)
HWND control(const std::string& window, int id);

// Saves a picture under RONDISK_SCREENSHOTS (a temporary directory unless set) and
// returns the file's path.
std::string savePicture(const QImage& image, const std::string& name);

}  // namespace qttest

namespace qttest {

// The widgets of the program's windows, for clicks and keys through QTest.
QWidget* widget(HWND window);
QWidget* input(const std::string& window, int id);
// The top-level window of that template takes the input and its widget shows.
bool shows(const std::string& name);
// A point of a top-level window's client area where no control lies.
QPoint freeSpot(HWND window);
// Clicks the open popup menu's item of that text; false when there is none.
bool chooseInMenu(const QString& text);
// The open popup menu's item texts, separators as "-".
QStringList menuTexts();

}  // namespace qttest
