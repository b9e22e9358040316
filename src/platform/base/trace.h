// The event lines that the platform writes for what the program causes (an MCI command,
// a message box, a registry write). Nobody listens in a normal run; the scenario runner
// installs a listener and prints them. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>

namespace rd::trace {

bool enabled();
void event(const std::string& line);
void setListener(std::function<void(const std::string&)> listener);

// Text in double quotes as transcripts show it.
std::string quoted(const std::string& text);

}  // namespace rd::trace
