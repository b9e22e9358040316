// The notification area: the icons programs put there, and the mouse on them.
#pragma once

#include <string>
#include <vector>

#include "platform/api/shell.h"

namespace rd::shell {

struct TrayIcon {
  HWND window = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;
};

// The icons whose windows still exist: an icon left behind by a window that is gone (its
// program ended without taking it away) is removed, as the shell removes it.
std::vector<TrayIcon> trayIcons();
// The user's mouse on an icon: its window gets the callback message (wParam the icon id,
// lParam the mouse message), as the shell posts it.
bool trayMouse(HWND window, UINT id, UINT mouseMessage);

}  // namespace rd::shell
