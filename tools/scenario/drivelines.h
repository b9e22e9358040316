// The scenario's lines about the drive, read into calls of the simulated drive and of the
// faults it is wrapped in: disc, nodisc, door, fail, identity, drive-door, drive-disc. The
// words of a disc: "4:10:30 3:00:00 ..." (one m:s:f length per track), "data 4:10:30 ..."
// (track 1 holds data), "tracks N" (N audio tracks of 3:00:00), "none" (no disc).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mci/drives/fault/faultdrive.h"
#include "platform/mci/drives/sim/simdrive.h"

namespace scenario {

// A parse that either gives a value or says what was wrong, in words the caller can
// print after a line number.
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;

  explicit operator bool() const { return value.has_value(); }
  static Parsed fail(std::string message) { return {std::nullopt, std::move(message)}; }
};

// What the words ask for: a disc, or (nullopt) an empty drive.
struct DiscSetting {
  std::optional<rd::mci::SimDisc> disc;
};

Parsed<DiscSetting> parseDiscWords(const std::vector<std::string>& words);
// "WHAT [ERR] [once]"; ERR is decimal, 262 when left out.
Parsed<rd::mci::InjectedFault> parseFaultWords(const std::vector<std::string>& words);

// The drive and the faults it is wrapped in, as the lines act on them.
struct DriveWorld {
  rd::mci::SimDrive& drive;
  rd::mci::FaultDrive& faults;
};

bool isDriveLine(std::string_view keyword);
// words[0] is the keyword; the answer is an error text, or nullopt when the line was
// applied.
std::optional<std::string> applyDriveLine(DriveWorld world, const std::vector<std::string>& words);

// The drive's state for transcripts: "empty", "door-open", "stopped", or
// "playing FROM TO" in TMSF.
std::string describeDrive(const rd::mci::SimDrive& drive);

}  // namespace scenario
