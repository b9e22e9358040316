// The program's style over Qt's "Windows" style: mnemonics always underlined, and a
// control that the platform keeps enabled drawn enabled inside a disabled window.
#include "screens/qt/style.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>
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
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control == CC_ComboBox && combo && !combo->editable) {
      // A drop-down list's field is a field, in the colour of an edit's (Qt's "Windows"
      // style gives it the face colour); its button keeps the face colour.
      QStyleOptionComboBox field(*combo);
      field.subControls &= ~SC_ComboBoxArrow;
      field.palette.setBrush(QPalette::Button, combo->palette.brush(QPalette::Base));
      QProxyStyle::drawComplexControl(control, &field, painter, widget);
      QStyleOptionComboBox button(*combo);
      button.subControls &= SC_ComboBoxArrow;
      QProxyStyle::drawComplexControl(control, &button, painter, widget);
      return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar) {
      // Its two buttons drawn here, with arrows as big as the buttons allow.
      QStyleOptionSlider rest(*bar);
      rest.subControls &= ~(SC_ScrollBarAddLine | SC_ScrollBarSubLine);
      QProxyStyle::drawComplexControl(control, &rest, painter, widget);
      bool vertical = bar->orientation == Qt::Vertical;
      for (SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        if (!(bar->subControls & part)) continue;
        QRect r = subControlRect(control, bar, part, widget);
        bool down = (bar->activeSubControls & part) && (bar->state & State_Sunken);
        QBrush face = bar->palette.brush(QPalette::Button);
        qDrawWinButton(painter, r, bar->palette, down, &face);
        QStyleOption arrow(*bar);
        arrow.rect = r.adjusted(2, 2, -2, -2).translated(down ? 1 : 0, down ? 1 : 0);
        bool first = part == SC_ScrollBarSubLine;
        drawArrow(vertical ? (first ? PE_IndicatorArrowUp : PE_IndicatorArrowDown)
                           : (first ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight),
                  arrow, painter);
      }
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  // The solid arrow of a scroll bar's button as Windows draws it, in the button's inside:
  // four rows high in a button of normal size and in the track list's low ones (two
  // buttons of 10 pixels), fewer where less room is left; etched when disabled.
  static void drawArrow(PrimitiveElement element, const QStyleOption& option, QPainter* painter) {
    QRect r = option.rect;
    int rows = std::clamp((std::min(r.width(), r.height()) + 2) / 2, 2, 4);
    bool vertical = element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown;
    bool towardsStart = element == PE_IndicatorArrowUp || element == PE_IndicatorArrowLeft;
    QPoint centre = r.center();
    int start = (vertical ? centre.y() : centre.x()) - rows / 2;
    auto draw = [&](QPoint offset, const QColor& color) {
      for (int i = 0; i < rows; ++i) {
        int half = towardsStart ? i : rows - 1 - i;  // the point first, for an arrow up or left
        QRect line = vertical ? QRect(centre.x() - half, start + i, 2 * half + 1, 1)
                              : QRect(start + i, centre.y() - half, 1, 2 * half + 1);
        painter->fillRect(line.translated(offset), color);
      }
    };
    if (option.state & State_Enabled) {
      draw(QPoint(0, 0), option.palette.color(QPalette::Active, QPalette::ButtonText));
    } else {
      draw(QPoint(1, 1), option.palette.color(QPalette::Light));
      draw(QPoint(0, 0), option.palette.color(QPalette::Mid));
    }
  }
};

}  // namespace

QStyle* createStyle() { return new RondiskStyle; }

void setLooksEnabled(QWidget* widget, bool enabled) {
  if (widget) widget->setProperty(kLooksEnabled, enabled);
}

}  // namespace rd::qt
