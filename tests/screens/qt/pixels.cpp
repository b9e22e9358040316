/*
 * Measures grabbed pictures and control texts for the screen tests. The two colour checks read an
 * image pixel by pixel, within the part of the area that lies on it, and grabControl supplies such
 * an image from a live control. The text check needs no picture: it compares a child's text,
 * measured in its Qt widget's font, with the room the widget or its style gives, and reports each
 * shortfall as a line of text.
 */
#include "pixels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <cmath>

#include "screens/qt/ansi.h"
#include "screens/qt/qtview.h"
#include "platform/user/view.h"

namespace qttest {
namespace {

// The text as shown, without mnemonic marks. Doubled ampersands are set aside first, or removing
// the single ones would lose them too: "Save && &Exit" becomes "Save & Exit".
QString plain(const std::string& text) {
  QString s = rd::qt::fromAnsi(text);
  s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  s.remove(QLatin1Char('&'));
  s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return s;
}

std::string describe(const std::string& text, int need, int room, const char* what) {
  return "\"" + text + "\": " + what + " " + std::to_string(need) + " px needed, " + std::to_string(room) + " px there";
}

}  // namespace

int countColor(const QImage& image, QRect area, QColor color, int tolerance) {
  int n = 0;
  // An area larger than the picture is allowed; one wholly outside it, or a null image, counts 0.
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++n;
    }
  return n;
}

bool onlyShadesOf(const QImage& image, QRect area, QColor color, int tolerance) {
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QColor c = image.pixelColor(x, y);
      // The brightest channel gives the blend's strength, so the colour needs a channel at 255.
      // For yellow, a pixel of 128, 128, 0 gives t of about 0.5 and matches; a grey of 128, 128,
      // 128 fails on its blue. Black gives 0 and matches.
      double t = std::max({c.red(), c.green(), c.blue()}) / 255.0;
      if (std::abs(c.red() - t * color.red()) > tolerance || std::abs(c.green() - t * color.green()) > tolerance ||
          std::abs(c.blue() - t * color.blue()) > tolerance)
        return false;
    }
  return true;
}

QImage grabControl(HWND control) {
  QWidget* w = rd::qt::widgetOf(control);
  return w ? w->grab().toImage() : QImage();
}

// Looks at direct children only. An unknown window gives an entry instead of an empty list, which
// would read as everything fitting.
std::vector<std::string> textsThatDoNotFit(HWND window) {
  std::vector<std::string> out;
  const rd::user::Window* top = rd::user::view(window);
  if (!top) return {"no such window"};
  for (HWND child : top->children) {
    const rd::user::Window* w = rd::user::view(child);
    QWidget* widget = rd::qt::inputWidgetOf(child);
    if (!w || !widget || w->text.empty()) continue;
    QString text = plain(w->text);
    QFontMetrics metrics(widget->font());
    int width = metrics.horizontalAdvance(text.trimmed());
    QStyle* style = widget->style();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (!button->icon().isNull()) continue;  // BS_BITMAP shows its picture
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      bool push = qobject_cast<QPushButton*>(button) != nullptr;
      auto element = push ? QStyle::SE_PushButtonContents
                          : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
      QRect room = style->subElementRect(element, &option, button);
      // A push button's text may use the button's full height; only its width is held to the
      // contents rectangle.
      int height = push ? button->height() : room.height();
      if (width > room.width()) out.push_back(describe(w->text, width, room.width(), "wide"));
      if (metrics.height() > height) out.push_back(describe(w->text, metrics.height(), height, "high"));
    } else if (w->className == WC_STATIC || w->className == WC_BUTTON) {
      int flags = Qt::TextWordWrap | Qt::TextShowMnemonic;
      int room = widget->width();
      if (w->className == WC_BUTTON) room -= 2 * metrics.averageCharWidth();  // a group box title
      // The height of 10000 leaves room to wrap freely; the width can still exceed the room when a
      // single word is too long.
      QRect need = metrics.boundingRect(QRect(0, 0, room, 10000), flags, rd::qt::fromAnsi(w->text).trimmed());
      // Windows puts the lines of a text one font height apart.
      int high = std::max(1, qRound(double(need.height()) / metrics.lineSpacing())) * metrics.height();
      if (need.width() > room) out.push_back(describe(w->text, need.width(), room, "wide"));
      if (high > widget->height()) out.push_back(describe(w->text, high, widget->height(), "high"));
    }
  }
  return out;
}

}  // namespace qttest
