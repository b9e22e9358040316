// One line on standard error for conditions the user should know about (no sound device,
// a registry file that does not parse), each said once per process. What the platform
// could not do of what the user set up (no sound device, no such drive) is a notice: a
// desktop notification where the screen can show one, else the same one line.
#pragma once

#include <functional>
#include <string>

namespace rd {
void warnOnce(const std::string& key, const std::string& message);

// UI thread. `summary` is a short title, `message` the sentence warnOnce would print.
void noticeOnce(const std::string& key, const std::string& summary, const std::string& message);
// The screen's way to show a notice; it answers false when none could be shown.
void setNotifier(std::function<bool(const std::string& summary, const std::string& message)> notifier);
}  // namespace rd
