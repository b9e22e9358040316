// Keys in a top-level window as the platform hears of them (rd::input::key, altKey,
// character), and the few that the window manager's frame would take (Alt+F4, Alt+Space).
#include <QList>

#include "screens/qt/ansi.h"
#include "screens/qt/inputfilter.h"
#include "platform/user/input.h"
#include "platform/winapi.h"

namespace rd::qt {

void reportKey(HWND window, const QKeyEvent& event) {
  Qt::KeyboardModifiers mods = event.modifiers();
  int key = event.key();
  if (mods & Qt::AltModifier) {
    if (key == Qt::Key_Space) rd::input::openSystemMenu(window);
    else if (key == Qt::Key_F4) rd::input::closeRequest(window);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z) rd::input::altKey(window, static_cast<char>('a' + (key - Qt::Key_A)));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9) rd::input::altKey(window, static_cast<char>('0' + (key - Qt::Key_0)));
    return;
  }
  switch (key) {
    case Qt::Key_Tab: rd::input::key(window, VK_TAB, (mods & Qt::ShiftModifier) != 0); return;
    case Qt::Key_Backtab: rd::input::key(window, VK_TAB, true); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: rd::input::key(window, VK_RETURN); return;
    case Qt::Key_Escape: rd::input::key(window, VK_ESCAPE); return;
    case Qt::Key_F1: rd::input::key(window, VK_F1); return;
    case Qt::Key_Up: rd::input::key(window, VK_UP); return;
    case Qt::Key_Down: rd::input::key(window, VK_DOWN); return;
    case Qt::Key_Left: rd::input::key(window, VK_LEFT); return;
    case Qt::Key_Right: rd::input::key(window, VK_RIGHT); return;
    case Qt::Key_Backspace: rd::input::character(window, static_cast<char>(VK_BACK)); return;
    default: break;
  }
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return;
  // Each typed character as its byte of code page 1252, or '?' where it has none.
  for (char32_t c : event.text().toUcs4())
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) rd::input::character(window, toAnsi(c));
}

}  // namespace rd::qt
