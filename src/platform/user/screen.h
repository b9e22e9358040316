// What the user sees is a view of the platform's windows. A screen is told what changed
// and waits for the user; it reports what the user did through rd::input (user/input.h)
// and never decides behaviour itself.
#pragma once

#include <optional>
#include <string>

#include "platform/api/types.h"
#include "platform/base/clock.h"

namespace rd {

enum class Change {
  Created,
  Destroyed,
  Shown,      // visibility or minimised state
  Text,       // caption or control text
  State,      // check state or pushed look, list lines, selection or scrolling, combo entries or
              // dropped list, edit selection
  Image,      // button picture, static picture or icon, window icons
  Enabled,
  Geometry,
  Topmost,
  Focus,
  Invalidated,
};

class Screen {
 public:
  virtual ~Screen() = default;

  virtual void changed(HWND /*window*/, Change /*what*/) {}
  virtual void trayChanged() {}
  // The window has a tray icon (Shell_NotifyIcon) that no notification area shows: hidden,
  // the window could not be found again.
  virtual bool trayIconUnseen(HWND /*window*/) const { return false; }
  virtual void flash(HWND /*window*/) {}
  // A popup menu loop starts (the screen shows the menu at x, y, placed by the TPM_
  // alignment flags) or ends. The user's choice comes back through rd::input::menuChoice.
  virtual void menuOpened(HMENU /*menu*/, int /*x*/, int /*y*/, UINT /*flags*/, HWND /*owner*/) {}
  virtual void menuClosed(HMENU /*menu*/) {}
  // The system menu's Move or Size (SC_MOVE, SC_SIZE) on a shown top-level window: the
  // screen hands the window to whatever moves windows on it, to move or size by the keys.
  virtual void moveOrSize(HWND /*window*/, bool /*size*/) {}

  // Called by a message loop with nothing to do: wait until the user does something,
  // another thread wakes the loop, or the deadline (clock time) passes.
  virtual void wait(std::optional<Millis> deadline) = 0;
  // Any thread: end a wait early.
  virtual void wake() {}

  virtual SIZE screenSize() const { return {1024, 768}; }
  // The screen less the desktop's panels and task bars: where windows are placed.
  virtual RECT workArea() const {
    SIZE s = screenSize();
    return RECT{0, 0, s.cx, s.cy};
  }
  // Dialog base units for a template font (Windows measures them from the font).
  virtual SIZE dialogBaseUnits(const std::string& /*font*/, int /*pointSize*/) const { return {6, 13}; }
  virtual int menuBarHeight() const { return 19; }
  virtual int captionHeight() const { return 18; }
  virtual int frameWidth() const { return 3; }
};

Screen& screen();
// The process start or a test installs its screen; the platform never owns it.
void setScreen(Screen* screen);

}  // namespace rd
