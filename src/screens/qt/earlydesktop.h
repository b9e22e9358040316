// The screen's size and work area as Qt's X11 platform will give them, read from the X
// server before Qt starts: the player's dialog is placed with them while Qt is still to
// come (lazyscreen.h).
#pragma once

#include <optional>
#include <string>

#include "platform/api/types.h"

namespace rd::qt {

struct EarlyDesktop {
  SIZE size{};
  RECT workArea{};
};

// The root window's size and _NET_WORKAREA within it (the whole screen without one).
// Nullopt where Qt may answer otherwise: a platform other than xcb, a scale or DPI that Qt
// takes from its variables or the Xft.dpi resource, or a display that cannot be read.
std::optional<EarlyDesktop> earlyDesktop();

// The work area within the screen as _NET_WORKAREA's first four values give it; the
// whole screen where the property has fewer. `dpi` is Xft.dpi as the resources hold it
// ("" when none): any value but 96 scales Qt's pixels.
std::optional<EarlyDesktop> desktopFrom(SIZE root, const unsigned* workArea, int values, const std::string& dpi);

}  // namespace rd::qt
