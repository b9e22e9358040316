// DIBs, bitmaps and icons of the platform as QImage and QIcon.
#include "screens/qt/pictures.h"

namespace rd::qt {

QImage toImage(const rd::gdi::Dib& dib) {
  if (dib.width <= 0 || dib.height <= 0 ||
      dib.rgba.size() != static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height) * 4)
    return {};
  QImage image(dib.rgba.data(), dib.width, dib.height, dib.width * 4, QImage::Format_RGBA8888);
  return image.copy();  // the DIB may go away before the image
}

QImage bitmapImage(HBITMAP bitmap) {
  const rd::gdi::Dib* dib = rd::gdi::bitmap(bitmap);
  return dib ? toImage(*dib) : QImage();
}

QImage iconImage(HICON icon, int size) {
  const rd::gdi::Icon* ico = rd::gdi::icon(icon);
  const rd::gdi::IconImage* image = ico ? ico->closest(size, size) : nullptr;
  return image ? toImage(image->dib) : QImage();
}

QIcon toIcon(HICON icon) {
  QIcon out;
  if (const rd::gdi::Icon* ico = rd::gdi::icon(icon))
    for (const auto& image : ico->images) out.addPixmap(QPixmap::fromImage(toImage(image.dib)));
  return out;
}

}  // namespace rd::qt
