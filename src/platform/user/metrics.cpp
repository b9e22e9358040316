// GetSystemMetrics: sizes from the screen in use (its size, caption, menu bar and frame),
// and the classic icon sizes.
#include "platform/user/internal.h"

int GetSystemMetrics(int index) {
  auto& s = rd::screen();
  switch (index) {
    case SM_CXSCREEN: return s.screenSize().cx;
    case SM_CYSCREEN: return s.screenSize().cy;
    case SM_CYMENU: return s.menuBarHeight();
    case SM_CYCAPTION: return s.captionHeight();
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return s.frameWidth();
    default: return 0;
  }
}
