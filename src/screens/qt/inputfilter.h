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

// A key pressed in a top-level window, as the platform hears of it: Tab, Shift+Tab,
// Enter, Esc, F1, the arrows, Alt+letter, Alt+Space (the system menu), Alt+F4, typed
// characters and Backspace. Other keys are dropped.
void reportKey(HWND window, const QKeyEvent& event);

}  // namespace rd::qt
