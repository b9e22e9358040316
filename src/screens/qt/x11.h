// What X11 window managers and task bars read that Qt has no word for. Nothing happens
// on other platforms (offscreen, Wayland).
#pragma once

#include <QWidget>

namespace rd::qt::x11 {

// The states a window is mapped with: no task-bar entry of its own
// (_NET_WM_STATE_SKIP_TASKBAR), as an owned window has none on Windows, and above the
// others (_NET_WM_STATE_ABOVE) for a topmost one. Call it while the window is not shown:
// the manager reads the states when the window is mapped (and drops them when it is
// withdrawn).
void setMappedStates(QWidget* window, bool skipTaskbar, bool above);
// What a captioned window offers, for the manager's buttons and menu (_MOTIF_WM_HINTS):
// Qt offers sizing to every window and leaves a window without buttons the manager's
// full set. Call it while the window is not shown, as Qt writes its own at creation.
struct Functions {
  bool close = false;
  bool minimize = false;
  bool maximize = false;
  bool resize = false;
};
void setFunctions(QWidget* window, const Functions& functions);
// Above the other windows, or not (_NET_WM_STATE_ABOVE), asked of the manager for a mapped
// window, which keeps its X window, place and task-bar entry.
void setAbove(QWidget* window, bool above);
// The manager moves or sizes the window by the keyboard, as Windows' own move loop after
// the system menu's Move or Size (_NET_WM_MOVERESIZE).
void startKeyboardMoveOrSize(QWidget* window, bool size);

}  // namespace rd::qt::x11
