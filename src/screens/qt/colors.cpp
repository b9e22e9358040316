// The system colours as Qt colours and palettes, and a control's colours (from its
// parent's WM_CTLCOLOR* answer) as the palette its widget draws with.
#include "screens/qt/colors.h"

#include "platform/gdi/gdi.h"
#include "platform/winapi.h"

namespace rd::qt {

// A COLORREF keeps red in its lowest byte, so 0x000000FF becomes QColor(255, 0, 0); the top byte
// is dropped and the result is opaque.
QColor toQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

QColor sysColor(int index) { return toQColor(GetSysColor(index)); }

// All three groups get the same colours first, and the disabled look is laid over them afterwards.
// The order matters: the first loop also writes the Disabled group and would wipe out the grey
// text and the button-face Base if it ran last.
QPalette systemPalette() {
  QPalette p;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, sysColor(COLOR_BTNFACE));
    p.setColor(group, QPalette::Button, sysColor(COLOR_BTNFACE));
    p.setColor(group, QPalette::Base, sysColor(COLOR_WINDOW));
    p.setColor(group, QPalette::AlternateBase, sysColor(COLOR_WINDOW));
    p.setColor(group, QPalette::WindowText, sysColor(COLOR_WINDOWTEXT));
    p.setColor(group, QPalette::Text, sysColor(COLOR_WINDOWTEXT));
    p.setColor(group, QPalette::ButtonText, sysColor(COLOR_BTNTEXT));
    p.setColor(group, QPalette::Light, sysColor(COLOR_BTNHIGHLIGHT));
    p.setColor(group, QPalette::Midlight, sysColor(COLOR_3DLIGHT));
    p.setColor(group, QPalette::Mid, sysColor(COLOR_BTNSHADOW));
    p.setColor(group, QPalette::Dark, sysColor(COLOR_BTNSHADOW));
    p.setColor(group, QPalette::Shadow, sysColor(COLOR_3DDKSHADOW));
    p.setColor(group, QPalette::Highlight, sysColor(COLOR_HIGHLIGHT));
    p.setColor(group, QPalette::HighlightedText, sysColor(COLOR_HIGHLIGHTTEXT));
    p.setColor(group, QPalette::ToolTipBase, toQColor(GetSysColor(24)));
    p.setColor(group, QPalette::ToolTipText, toQColor(GetSysColor(23)));
    p.setColor(group, QPalette::BrightText, sysColor(COLOR_HIGHLIGHTTEXT));
  }
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, sysColor(COLOR_GRAYTEXT));
  p.setColor(QPalette::Disabled, QPalette::Base, sysColor(COLOR_BTNFACE));
  return p;
}

// The fill starts as the background colour and changes only when the brush handle still finds a
// brush that is not hollow, so `fill` holds a usable colour either way.
ControlColors resolve(const rd::user::Colors& colors) {
  ControlColors out;
  out.text = toQColor(colors.text);
  out.background = toQColor(colors.background);
  out.fill = out.background;
  if (auto brush = rd::gdi::brush(colors.brush); brush && !brush->hollow) out.fill = toQColor(brush->color);
  return out;
}

QPalette controlPalette(const ControlColors& colors, bool field, bool enabled) {
  QPalette p = systemPalette();
  auto paint = [&](QPalette::ColorGroup group) {
    p.setColor(group, field ? QPalette::Base : QPalette::Window, colors.fill);
    p.setColor(group, QPalette::Text, colors.text);
    p.setColor(group, QPalette::WindowText, colors.text);
  };
  // Disabled is left out here, so a control that is really disabled keeps the grey text from
  // systemPalette().
  paint(QPalette::Active);
  paint(QPalette::Inactive);
  // Copying has to follow the painting above, since it takes the finished Active colours, role by
  // role.
  if (enabled) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      auto r = static_cast<QPalette::ColorRole>(role);
      p.setColor(QPalette::Disabled, r, p.color(QPalette::Active, r));
    }
  } else if (!field) {
    // A disabled text or button still fills with the colour its parent gave. A disabled field gets
    // no such line and keeps the button-face Base, which greys it.
    p.setColor(QPalette::Disabled, QPalette::Window, colors.fill);
  }
  return p;
}

}  // namespace rd::qt
