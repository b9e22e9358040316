// Whether Qt can open the display it is going to use. Qt ends the process (abort, "no Qt
// platform plugin could be initialized") when QT_QPA_PLATFORM names no platform it has or
// when the X or Wayland display does not answer; checked here first, so that the player
// says in one line what is wrong instead.
#pragma once

#include <chrono>
#include <string>

namespace rd::qt {

// Empty when one of the platforms Qt would try can start; else the reason, with how to
// run the player instead.
std::string displayProblem();

// The checks behind it, each with a time limit for a display that takes the connection
// and never answers. False, with `why`, when the display cannot be used.
bool xDisplayAnswers(const std::string& display, std::chrono::milliseconds limit, std::string& why);
bool waylandAnswers(const std::string& socketPath, std::chrono::milliseconds limit, std::string& why);

}  // namespace rd::qt
