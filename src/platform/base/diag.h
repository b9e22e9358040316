// One line on standard error for conditions the user should know about (no sound device,
// a registry file that does not parse), each said once per process. What the platform
// could not do of what the user set up (no sound device, no such drive) is a notice: a
// desktop notification where the screen can show one, else the same one line.
#pragma once

#include <functional>
#include <string>

namespace rd {
void warnOnce(const std::string& key, const std::string& message);

// A notice says it in the user's words first, the technical detail after:
//   words  "No CD drive /dev/sr9: playing the demo disc instead"
//   detail "RONDISK_DRIVE=/dev/sr9: No such file or directory"
struct Notice {
  // How much it matters, as notification servers take it (0, 1, 2).
  enum class Urgency { Low, Normal, Critical };

  std::string words;   // what does not work and what happens instead, a sentence without a full stop
  std::string detail;  // the setting, the path and the system's message
  Urgency urgency = Urgency::Normal;

  // The one line: "words (detail)".
  std::string line() const;
};

// UI thread. Said once per key: by the screen's notifier, else as "rondisk: LINE".
void noticeOnce(const std::string& key, const Notice& notice);
// The screen's way to show a notice; it answers false when none could be shown.
void setNotifier(std::function<bool(const Notice& notice)> notifier);
}  // namespace rd
