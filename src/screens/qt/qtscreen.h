// The Qt screen: the platform's windows as real desktop windows. This header carries no
// Qt types, so that the process start can include it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/user/screen.h"

namespace rd::qt {

// Starts Qt (a QApplication unless one exists) and returns the screen; null, with the
// reason in `problem`, where no desktop session is there to show windows in. With
// `whenNeeded`, on an X display whose size and work area can be read as Qt reads them,
// Qt starts when the program first needs more than those (the first wait, a menu, a
// font's measure): the program's start runs before Qt's.
std::unique_ptr<rd::Screen> createScreen(int& argc, char** argv, std::string* problem, bool whenNeeded = false);

// Called at each wait once the widgets show what changed, before Qt's events run: what
// stands above the screen (the media controls) looks at the player then. Empty: nothing.
void setWaitListener(std::function<void()> listener);

}  // namespace rd::qt
