// The notification area: one QSystemTrayIcon per icon the program put there. A left
// click reports WM_LBUTTONUP to the icon's window, the context click WM_RBUTTONUP, each
// once its button is released.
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
  // The window has an icon here and no notification area runs to show it.
  bool unseen(HWND window) const;
  // Called after each round of Qt's events: when a notification area has come, the
  // windows whose icons it now shows are told.
  void watchArea();

 private:
  struct Shown {
    std::unique_ptr<QSystemTrayIcon> icon;
    HICON image = nullptr;
  };
  std::map<std::pair<HWND, UINT>, Shown> icons_;
  bool area_ = false;  // a notification area ran at the last look
};

}  // namespace rd::qt
