// What X11 window managers and task bars read that Qt has no word for. Nothing happens
// on other platforms (offscreen, or a build without libxcb).
#pragma once

#include <QWidget>

namespace rd::qt::x11 {

// No task-bar entry of its own (_NET_WM_STATE_SKIP_TASKBAR), as an owned window has none
// on Windows. Call it while the window is not shown: the manager reads the state when
// the window is mapped (and drops it when it is withdrawn).
void setSkipTaskbar(QWidget* window, bool skip);

}  // namespace rd::qt::x11
