// The notification area: one QSystemTrayIcon per icon the program put there. A left
// click reports WM_LBUTTONUP to the icon's window, the context click WM_RBUTTONUP.
#pragma once

#include <QSystemTrayIcon>
#include <map>
#include <memory>

#include "platform/api/types.h"

namespace rd::qt {

class TrayIcons {
 public:
  TrayIcons() = default;
  ~TrayIcons();
  TrayIcons(const TrayIcons&) = delete;
  TrayIcons& operator=(const TrayIcons&) = delete;

  // Follows rd::shell::trayIcons().
  void update();
  QSystemTrayIcon* find(HWND window, UINT id) const;

 private:
  struct Shown {
    std::unique_ptr<QSystemTrayIcon> icon;
    HICON image = nullptr;
  };
  std::map<std::pair<HWND, UINT>, Shown> icons_;
};

}  // namespace rd::qt
