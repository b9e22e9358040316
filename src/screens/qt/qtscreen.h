// The Qt screen: the platform's windows as real desktop windows. This header carries no
// Qt types, so that the process start can include it.
#pragma once

#include <memory>
#include <string>

#include "platform/user/screen.h"

namespace rd::qt {

// Starts Qt (a QApplication unless one exists) and returns the screen; null, with the
// reason in `problem`, where no desktop session is there to show windows in.
std::unique_ptr<rd::Screen> createScreen(int& argc, char** argv, std::string* problem);

}  // namespace rd::qt
