// Looking at grabbed pictures: colours in a region, and whether every text of a window
// fits the control that shows it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace qttest {

int countColor(const QImage& image, QRect area, QColor color, int tolerance = 0);
// Every pixel is black, the colour, or a blend of the two (anti-aliased text).
bool onlyShadesOf(const QImage& image, QRect area, QColor color, int tolerance = 16);
// The picture of a control's widget as it shows.
QImage grabControl(HWND control);
// The control's texts that do not fit the room the widget gives them, each with why.
std::vector<std::string> textsThatDoNotFit(HWND window);

}  // namespace qttest
