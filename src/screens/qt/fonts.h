// Fonts: a template's font as it is drawn here, and the dialog base units it lays out
// at. MS Sans Serif, the face of the templates, is not on a Linux desktop: it is drawn in
// an installed face that fits its layout, and keeps the scale Windows gives it (6 by 13
// pixels per 4 by 8 dialog units at 8 points and 96 DPI), for which the templates and
// their pictures were made. Other faces are measured as Windows measures them.
#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <string>

#include "platform/api/types.h"

namespace rd::qt {

QFont templateFont(const std::string& name, int points);
// The base units a template of that font lays out at.
SIZE dialogBaseUnits(const std::string& name, int points);
// The base units that need no font to be read: MS Sans Serif at 8 points, Windows' own.
std::optional<SIZE> fixedBaseUnits(const std::string& name, int points);
// Average width of "A".."Z" and "a".."z" as (total / 26 + 1) / 2, and the font's height.
SIZE baseUnitsOf(const QFont& font);
// The font for menus, tooltips and windows without a template.
QFont systemFont();
// The installed face MS Sans Serif is drawn in; empty when none of those that fit is
// installed (fontconfig's substitute is drawn then).
QString standInFace();

}  // namespace rd::qt
