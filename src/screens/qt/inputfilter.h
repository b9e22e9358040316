// The user's input on the program's windows, taken from Qt before any widget sees it:
// mouse and keys become rd::input reports, and the widgets keep no state of their own.
// Popup menus and Qt's own windows (the tray icon) are left to Qt.
#pragma once

#include <QKeyEvent>
#include <QObject>

#include "platform/api/types.h"

namespace rd::qt {

class InputFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A key pressed in a top-level window, as the platform hears of it: Tab, Enter, Esc,
// Space, Backspace, F1, F4, the arrows, Home, End, the page keys, any character typed,
// each with Shift and Alt as held (Alt+Space asks for the system menu), and Alt+F4.
// Other keys, and those held with Ctrl, are dropped.
void reportKey(HWND window, const QKeyEvent& event);

}  // namespace rd::qt
