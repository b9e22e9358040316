// Fonts: a template's font as it is really drawn here (fontconfig substitutes the
// Windows faces), and dialog base units measured from it the way Windows measures them.
#pragma once

#include <QFont>
#include <string>

#include "platform/api/types.h"

namespace rd::qt {

QFont templateFont(const std::string& name, int points);
// Average width of "A".."Z" and "a".."z" as (total / 26 + 1) / 2, and the font's height.
SIZE baseUnitsOf(const QFont& font);
// The font for menus, tooltips and windows without a template.
QFont systemFont();

}  // namespace rd::qt
