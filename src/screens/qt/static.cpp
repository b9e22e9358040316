// STATIC: texts (wrapped at word breaks, one font height a line, mnemonics underlined),
// icons and pictures at their real size. Statics take no clicks: those reach their window.
#include <QPainter>

#include "screens/qt/control.h"
#include "screens/qt/pictures.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

class StaticView final : public QWidget {
 public:
  void setContent(const QString& text, const QImage& image, DWORD style) {
    if (text == text_ && image == image_ && style == style_) return;
    text_ = text;
    image_ = image;
    style_ = style;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    DWORD type = style_ & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP) {
      if (image_.isNull()) return;
      QPoint at(0, 0);
      if (style_ & SS_CENTERIMAGE) {
        // Windows of this time fill what the centred picture leaves with the colour of
        // its top left pixel.
        p.fillRect(rect(), image_.pixelColor(0, 0));
        at = QPoint((width() - image_.width()) / 2, (height() - image_.height()) / 2);
      }
      else if (style_ & SS_RIGHTJUST) at = QPoint(width() - image_.width(), height() - image_.height());
      p.drawImage(at, image_);
      return;
    }
    int align = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    align |= Qt::TextShowMnemonic | Qt::TextSingleLine;
    p.setPen(palette().color(QPalette::WindowText));
    // SS_CENTERIMAGE centres a text of one line vertically.
    if (style_ & SS_CENTERIMAGE) {
      p.drawText(rect(), align | Qt::AlignVCenter, text_);
      return;
    }
    int height = fontMetrics().height();
    int y = 0;
    for (const QString& line : wrapped(text_)) {
      p.drawText(QRect(0, y, width(), height), align | Qt::AlignTop, line);
      y += height;
    }
  }

 private:
  // The lines of the text as Windows breaks them (DT_WORDBREAK): at blanks and line
  // ends, a word wider than the control alone on its line. They are drawn one font
  // height apart, without the face's external leading, as Windows draws them.
  QStringList wrapped(const QString& text) const {
    QStringList out;
    const QFontMetrics& metrics = fontMetrics();
    auto shown = [&](const QString& s) {
      QString plain = s;
      plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
      return metrics.horizontalAdvance(plain);
    };
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
      QString line;
      for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && shown(longer) > width()) {
          out << line;
          line = word;
        } else {
          line = longer;
        }
      }
      out << line;
    }
    return out;
  }

  QString text_;
  QImage image_;
  DWORD style_ = 0;
};

class StaticHost final : public ControlHost {
 public:
  StaticHost(const rd::user::Window& w, QWidget* parent) : ControlHost(w.handle, parent), view_(new StaticView) {
    setInner(view_);
  }

  bool takesClicks() const override { return false; }

  QAccessible::Role accessibleRole(const rd::user::Window& w) const override {
    DWORD type = w.style & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP ? QAccessible::Graphic : QAccessible::StaticText;
  }
  void addAccessibleState(const rd::user::Window&, QAccessible::State& s) const override { s.focusable = false; }

 protected:
  QRect placement(const rd::user::Window& w) const override {
    // A picture without SS_CENTERIMAGE takes its image's size, as Windows sizes the
    // control to it; SS_RIGHTJUST keeps the lower right corner where it was.
    QRect r = ControlHost::placement(w);
    QImage image = imageOf(w);
    DWORD type = w.style & SS_TYPEMASK;
    if (image.isNull() || (type != SS_ICON && type != SS_BITMAP) || (w.style & SS_CENTERIMAGE)) return r;
    int e = edgeWidth();
    QSize size(image.width() + 2 * e, image.height() + 2 * e);
    if (w.style & SS_RIGHTJUST) return QRect(r.right() + 1 - size.width(), r.bottom() + 1 - size.height(), size.width(), size.height());
    return QRect(r.topLeft(), size);
  }

  void syncState(const rd::user::Window& w) override { view_->setContent(controlText(w.text), imageOf(w), w.style); }

 private:
  static QImage imageOf(const rd::user::Window& w) {
    DWORD type = w.style & SS_TYPEMASK;
    if (type == SS_ICON) return iconImage(rd::user::staticIcon(w.handle), GetSystemMetrics(SM_CXICON));
    if (type == SS_BITMAP) return bitmapImage(rd::user::staticBitmap(w.handle));
    return {};
  }

  StaticView* view_;
};

}  // namespace

ControlHost* createStatic(const rd::user::Window& w, QWidget* parent) { return new StaticHost(w, parent); }

}  // namespace rd::qt
