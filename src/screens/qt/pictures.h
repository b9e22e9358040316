// The platform's pictures (DIBs and icons) as Qt images.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/api/types.h"
#include "platform/gdi/gdi.h"

namespace rd::qt {

QImage toImage(const rd::gdi::Dib& dib);
// Null images for a handle that is not (or no longer) a picture.
QImage bitmapImage(HBITMAP bitmap);
QImage iconImage(HICON icon, int size);
// Every image of the icon, for window and tray icons.
QIcon toIcon(HICON icon);

}  // namespace rd::qt
