// The virtual disc of the simulated drive and the words that describe it, as scenario
// files write them: "4:10:30 3:00:00 ..." (one m:s:f length per track), "data 4:10:30 ..."
// (track 1 holds data), "tracks N" (N audio tracks of 3:00:00), "none" (no disc).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/mci.h"
#include "platform/mci/drive.h"

namespace rd::mci {

// A parse that either gives a value or says what was wrong, in words the caller can
// print after a line number.
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;

  explicit operator bool() const { return value.has_value(); }
  static Parsed fail(std::string message) { return {std::nullopt, std::move(message)}; }
};

struct SimTrack {
  Frame length = 0;
  bool audio = true;
};

struct SimDisc {
  std::vector<SimTrack> tracks;  // back to back, track 1 at 0:02:00

  TableOfContents toc() const;
  // The disc the program finds at start when no real drive is there.
  static SimDisc demo();
};

// What the words ask for: a disc, or (nullopt) an empty drive.
struct DiscSetting {
  std::optional<SimDisc> disc;
};

constexpr std::size_t kMaxTracks = 99;

// "m:s:f" with seconds below 60 and frames below 75.
std::optional<Frame> parseLength(std::string_view text);
Parsed<DiscSetting> parseDiscWords(const std::vector<std::string>& words);

// An injected fault: the device answers `command` with `error`, every time or once.
struct InjectedFault {
  std::string command;
  MCIERROR error = MCIERR_HARDWARE;
  bool once = false;
};

bool isFaultName(std::string_view name);
// "WHAT [ERR] [once]"; ERR is decimal, 262 when left out.
Parsed<InjectedFault> parseFaultWords(const std::vector<std::string>& words);

}  // namespace rd::mci
