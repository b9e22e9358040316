// What the Qt screen shows, for its tests, its screenshot and its accessibility: the
// widget of a platform window, the open popup menu, the tray icons, and pictures of
// windows as the user sees them (a dropped combo list included).
#pragma once

#include <QImage>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/api/types.h"

namespace rd::qt {

// The top-level widget of a top-level window, or the outer widget of a control (which
// draws its edge); null when the window has no widget (yet).
QWidget* widgetOf(HWND window);
// The Qt widget that takes a control's input (the button, the line edit, the list).
QWidget* inputWidgetOf(HWND control);
// The dropped list of a combo box while it is shown.
QWidget* comboPopupOf(HWND combo);
// The popup menu the platform runs at the moment.
QMenu* openMenu();
QSystemTrayIcon* trayIconOf(HWND window, UINT id);
// The font a dialog's template font is drawn with.
QFont dialogFont(const std::string& name, int points);

// A top-level window as it shows, with a dropped combo list over it.
QImage grabWindow(HWND window);
// Every shown window of the program at its place on a desktop-coloured background,
// cut to the windows' bounds with a margin.
QImage grabDesktop();

// Applies what changed in the platform's windows to the widgets now (the screen does it
// before each wait).
void flush();

}  // namespace rd::qt
