// The program's style over Qt's "Windows" style: mnemonics always underlined, and a
// control that the platform keeps enabled drawn enabled inside a disabled window.
#include "screens/qt/style.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace rd::qt {
namespace {

constexpr const char* kLooksEnabled = "rdLooksEnabled";
constexpr int kTextStart = 18;

bool looksEnabled(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    QVariant v = w->property(kLooksEnabled);
    if (v.isValid()) return v.toBool();
  }
  return false;
}

// Qt draws from a style option that its widget fills in on the stack; for the length of
// one call it says "enabled" and points at the normal colours.
class AsEnabled {
 public:
  AsEnabled(const QStyleOption* option, const QWidget* widget) {
    if (!option || (option->state & QStyle::State_Enabled) || !looksEnabled(widget)) return;
    option_ = const_cast<QStyleOption*>(option);
    state_ = option_->state;
    group_ = option_->palette.currentColorGroup();
    option_->state |= QStyle::State_Enabled;
    option_->palette.setCurrentColorGroup(QPalette::Active);
  }
  ~AsEnabled() {
    if (!option_) return;
    option_->state = state_;
    option_->palette.setCurrentColorGroup(group_);
  }
  AsEnabled(const AsEnabled&) = delete;
  AsEnabled& operator=(const AsEnabled&) = delete;

 private:
  QStyleOption* option_ = nullptr;
  QStyle::State state_;
  QPalette::ColorGroup group_ = QPalette::Active;
};

class RondiskStyle final : public QProxyStyle {
 public:
  RondiskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    // Windows starts a check box's or radio button's text 12 dialog units (18 pixels)
    // from the control's left edge.
    if (metric == PM_CheckBoxLabelSpacing) return kTextStart - QProxyStyle::pixelMetric(PM_IndicatorWidth, option, widget);
    if (metric == PM_RadioButtonLabelSpacing)
      return kTextStart - QProxyStyle::pixelMetric(PM_ExclusiveIndicatorWidth, option, widget);
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_UnderlineShortcut) return 1;
    if (hint == SH_EtchDisabledText && looksEnabled(widget)) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    AsEnabled as(option, widget);
    if (element == PE_FrameDefaultButton) {
      // The default button's black line goes all round it (Qt leaves out the last row
      // and column).
      painter->save();
      painter->setPen(option->palette.color(QPalette::Shadow));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      painter->restore();
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    AsEnabled as(option, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonLabel && button && widget) {
      // Windows draws a button's text over its bevel where the button is lower than the
      // font (the player's small buttons); Qt would cut the text at the bevel.
      int lack = option->fontMetrics.height() + 1 - option->rect.height();
      int room = std::min(option->rect.top() - widget->rect().top(), widget->rect().bottom() - option->rect.bottom());
      int grow = std::clamp((lack + 1) / 2, 0, std::max(0, room));
      if (grow > 0) {
        QStyleOptionButton taller(*button);
        taller.rect.adjust(0, -grow, 0, grow);
        QProxyStyle::drawControl(element, &taller, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    AsEnabled as(option, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
};

}  // namespace

QStyle* createStyle() { return new RondiskStyle; }

void setLooksEnabled(QWidget* widget, bool enabled) {
  if (widget) widget->setProperty(kLooksEnabled, enabled);
}

}  // namespace rd::qt
