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

// The player's buttons (the program's control ids) that the desktop's media controls
// press; until the process start names them, the media controls press nothing.
struct MediaButtons {
  int play = 0;
  int stop = 0;
  int next = 0;
  int previous = 0;
  int off = 0;
};
void setMediaButtons(const MediaButtons& buttons);

}  // namespace rd::qt
