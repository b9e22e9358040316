// Keys in a top-level window as the platform hears of them: each a keystroke of
// rd::input (the key, the character it types in code page 1252, Shift and Alt), for the
// platform to deliver as a keyboard does. Alt+F4 is the window manager's frame's: a close
// request.
#include "screens/qt/ansi.h"
#include "screens/qt/inputfilter.h"
#include "platform/user/input.h"
#include "platform/winapi.h"

namespace rd::qt {

void reportKey(HWND window, const QKeyEvent& event) {
  Qt::KeyboardModifiers mods = event.modifiers();
  int key = event.key();
  bool alt = (mods & Qt::AltModifier) != 0, shift = (mods & Qt::ShiftModifier) != 0;
  if (alt && key == Qt::Key_F4) {
    rd::input::closeRequest(window);
    return;
  }
  static const struct {
    int qt;
    UINT vk;
    char typed;
  } named[] = {
      {Qt::Key_Tab, VK_TAB, '\t'},        {Qt::Key_Backtab, VK_TAB, '\t'},   {Qt::Key_Return, VK_RETURN, '\r'},
      {Qt::Key_Enter, VK_RETURN, '\r'},   {Qt::Key_Escape, VK_ESCAPE, 0x1B}, {Qt::Key_Backspace, VK_BACK, 0x08},
      {Qt::Key_Space, VK_SPACE, ' '},     {Qt::Key_F1, VK_F1, 0},            {Qt::Key_F4, VK_F4, 0},
      {Qt::Key_Up, VK_UP, 0},             {Qt::Key_Down, VK_DOWN, 0},        {Qt::Key_Left, VK_LEFT, 0},
      {Qt::Key_Right, VK_RIGHT, 0},       {Qt::Key_Home, VK_HOME, 0},        {Qt::Key_End, VK_END, 0},
      {Qt::Key_PageUp, VK_PRIOR, 0},      {Qt::Key_PageDown, VK_NEXT, 0},
  };
  for (const auto& k : named) {
    if (key != k.qt) continue;
    rd::input::press(window, rd::input::Keystroke{k.vk, k.typed, shift || key == Qt::Key_Backtab, alt});
    return;
  }
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return;
  // The characters the key types; with Alt, X may give none, and the key tells it (a
  // letter's key types the small letter without Shift).
  std::u32string typed = event.text().toStdU32String();
  if (typed.empty() && alt && key > 0x20 && key <= 0xFF) {
    char32_t c = static_cast<char32_t>(key);
    if (!shift && c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    typed.push_back(c);
  }
  // Each as its byte of code page 1252, or '?' where it has none.
  for (char32_t c : typed)
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))
      rd::input::press(window, rd::input::Keystroke{0, toAnsi(c), shift, alt});
}

}  // namespace rd::qt
