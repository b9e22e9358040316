// The tests' side of the emulated CD drives (support/cdromemu, preloaded into the test's
// process with LD_PRELOAD): the control file that sets each drive's disc, tray and faults,
// and the log of what the drives were asked. The files are the process's, named as it
// starts (preloadEmulator); one object per test starts them empty and has no drive left.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class EmulatedDrives {
 public:
  EmulatedDrives();
  ~EmulatedDrives();
  EmulatedDrives(const EmulatedDrives&) = delete;
  EmulatedDrives& operator=(const EmulatedDrives&) = delete;

  // Replaces the control lines ("/dev/sr0 disc /tmp/x.cue", ...) at once.
  void set(const std::vector<std::string>& lines);
  // Whether `device` is a block device now: false when the emulator was not preloaded.
  static bool emulated(const std::string& device);

  // The log's lines from line `since` on.
  std::vector<std::string> log(std::size_t since = 0) const;
  std::size_t mark() const { return log().size(); }
  // Of those, the lines that begin with "<device> <what>".
  std::vector<std::string> requests(const std::string& device, const std::string& what, std::size_t since = 0) const;

 private:
  std::filesystem::path control_;
  std::filesystem::path log_;
};

// Of a log line "... name=value ...", the value as a number (-1 when it has none).
long valueOf(const std::string& line, const std::string& name);

// Called first in main(): starts the test program again with the emulator preloaded (at
// `emulator`, and past the sanitizer's check that its runtime comes first) and its files
// in a fresh folder, removed at the exit, unless it is.
void preloadEmulator(const char* emulator, char** argv);
