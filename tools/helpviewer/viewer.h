// One run of the viewer, once the application object exists.
#pragma once

#include "options.h"

namespace rd::helpviewer {

// Runs `options` (Show, Text or Snapshot) and returns the process's exit code: 0, or 1
// when the help file cannot be shown or the snapshot cannot be written. In Show mode a
// failure is also told in a message box.
int run(const Options& options);

// Before the application object exists: the modes that draw nothing on the user's screen
// need no display, so they draw offscreen unless a platform was chosen.
void prepareEnvironment(const Options& options);

}  // namespace rd::helpviewer
