// Popup menus: the platform runs the menu loop; the screen shows a QMenu for it (never
// exec(): the platform's loop is the one that runs) and reports the choice, or 0 when the
// menu closes without one.
#pragma once

#include <QMenu>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/api/types.h"

namespace rd::qt {

class PopupMenus {
 public:
  PopupMenus() = default;
  ~PopupMenus();
  PopupMenus(const PopupMenus&) = delete;
  PopupMenus& operator=(const PopupMenus&) = delete;

  // Shows `menu` at x, y placed by the TPM_ flags (TPM_RIGHTALIGN: x is the right edge,
  // TPM_CENTERALIGN: the middle; TPM_BOTTOMALIGN: y is the bottom).
  void open(HMENU menu, int x, int y, UINT flags, HWND owner);
  void close(HMENU menu);
  // The menu shown at the moment, or null.
  QMenu* open() const;

 private:
  struct Shown {
    HMENU menu = nullptr;
    QPointer<QMenu> widget;
    bool answered = false;
  };
  std::vector<std::shared_ptr<Shown>> shown_;
};

}  // namespace rd::qt
