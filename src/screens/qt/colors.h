// Colours: the platform's COLORREFs and system colours as Qt palettes.
#pragma once

#include <QColor>
#include <QPalette>

#include "platform/api/types.h"
#include "platform/user/view.h"

namespace rd::qt {

QColor toQColor(COLORREF color);
QColor sysColor(int index);

// The whole scheme of the platform's system colours (menus, tooltips, scroll bars).
QPalette systemPalette();

// What a control asked its parent for (WM_CTLCOLOR*): the text colour, and the colour
// of the brush it fills with (the background colour where the brush is hollow or gone).
struct ControlColors {
  QColor text;
  QColor background;
  QColor fill;
  bool operator==(const ControlColors&) const = default;
};
ControlColors resolve(const rd::user::Colors& colors);

// A control's palette: the system scheme with the control's own colours on the roles it
// paints with. `field` controls (edit, list, combo) fill Base, the others Window.
// A control that the platform keeps enabled looks enabled even while its window is
// disabled behind a modal dialog, as on Windows: its Disabled group then repeats the
// normal one.
QPalette controlPalette(const ControlColors& colors, bool field, bool enabled);

}  // namespace rd::qt
