// BUTTON: push buttons (with a picture for BS_BITMAP), check boxes, radio buttons and
// group boxes. The check state and the pushed look are the platform's; the mouse is
// reported as it happened, and the button decides whether that was a click.
#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include "screens/qt/control.h"
#include "screens/qt/pictures.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

bool isPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// A group box draws its etched frame and title through the style; it takes no input,
// and its title's mnemonic moves the focus through the platform, not a Qt shortcut.
class GroupBoxView final : public QWidget {
 public:
  void setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionGroupBox option;
    option.initFrom(this);
    option.text = title_;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame | (title_.isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    option.textColor = palette().color(QPalette::WindowText);
    p.drawComplexControl(QStyle::CC_GroupBox, option);
  }

 private:
  QString title_;
};

// A push button; with a picture (BS_BITMAP) it draws the picture itself, centred inside
// the bevel and clipped to it, so that a picture as high as the button leaves its edges
// whole; pushed in, the picture moves as Windows moves it.
class PushButton final : public QPushButton {
 public:
  // The picture (none: the text), greyed when the button is disabled.
  void setPicture(const QImage& picture, bool enabled) {
    if (picture == picture_ && enabled == enabled_) return;
    picture_ = picture;
    enabled_ = enabled;
    QPixmap pixmap = QPixmap::fromImage(picture);
    shown_ = enabled || pixmap.isNull() ? pixmap : QIcon(pixmap).pixmap(pixmap.size(), QIcon::Disabled);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (shown_.isNull()) {
      QPushButton::paintEvent(event);
      return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    // The bevel is two pixels; a default button's black line one more.
    int edge = (option.features & QStyleOptionButton::DefaultButton) ? 3 : 2;
    QRect inside = rect().adjusted(edge, edge, -edge, -edge);
    QSize size = shown_.deviceIndependentSize().toSize();
    QPoint at = inside.topLeft() + QPoint((inside.width() - size.width()) / 2, (inside.height() - size.height()) / 2);
    if (isDown())
      at += QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                   style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    p.setClipRect(inside);
    p.drawPixmap(at, shown_);
    p.setClipping(false);
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
      p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }

 private:
  QImage picture_;
  bool enabled_ = true;
  QPixmap shown_;
};

class ButtonHost final : public ControlHost {
 public:
  ButtonHost(const rd::user::Window& w, QWidget* parent) : ControlHost(w.handle, parent), type_(w.buttonType()) {
    if (type_ == BS_GROUPBOX) {
      group_ = new GroupBoxView;
      setInner(group_);
      return;
    }
    if (isRadio(type_)) {
      auto* radio = new QRadioButton;
      radio->setAutoExclusive(false);  // the platform unchecks the others of the group
      button_ = radio;
    } else if (isPush(type_)) {
      push_ = new PushButton;
      button_ = push_;
    } else {
      check_ = new QCheckBox;
      check_->setTristate(type_ == BS_3STATE || type_ == BS_AUTO3STATE);
      button_ = check_;
    }
    button_->setAutoRepeat(false);
    setInner(button_);
  }

  bool takesClicks() const override { return type_ != BS_GROUPBOX; }

  QAccessible::Role accessibleRole(const rd::user::Window& w) const override {
    DWORD type = w.buttonType();
    if (type == BS_GROUPBOX) return QAccessible::Grouping;
    if (isPush(type)) return QAccessible::Button;
    return isRadio(type) ? QAccessible::RadioButton : QAccessible::CheckBox;
  }
  void addAccessibleState(const rd::user::Window& w, QAccessible::State& s) const override {
    DWORD type = w.buttonType();
    s.focusable = type != BS_GROUPBOX;
    if (isPush(type)) {
      s.pressed = rd::user::buttonPushed(w.handle);
      s.defaultButton = type == BS_DEFPUSHBUTTON;
    } else if (type != BS_GROUPBOX) {
      s.checkable = true;
      int check = rd::user::buttonCheck(w.handle);
      s.checked = check == BST_CHECKED;
      s.checkStateMixed = check == 2;
    }
  }

 protected:
  void syncState(const rd::user::Window& w) override {
    QString text = controlText(w.text);
    if (group_) {
      group_->setTitle(text);
      return;
    }
    QImage picture = (w.style & BS_BITMAP) ? bitmapImage(rd::user::buttonImage(w.handle)) : QImage();
    if (push_) push_->setPicture(picture, platformEnabled());
    if (!picture.isNull()) {
      if (button_->text() != QString()) button_->setText(QString());
      // A push button draws its picture itself; the other kinds show it as their icon.
      if (!push_ && picture != shown_) {
        shown_ = picture;
        button_->setIcon(QIcon(QPixmap::fromImage(picture)));
        button_->setIconSize(picture.size());
      }
    } else {
      if (!shown_.isNull()) {
        shown_ = QImage();
        button_->setIcon(QIcon());
      }
      if (button_->text() != text) {
        button_->setText(text);
        // Mnemonics are the platform's (Alt+letter is reported); Qt's own would click.
        button_->setShortcut(QKeySequence());
      }
    }
    if (push_) {
      // The default button is drawn inside a black line, as Windows 95 draws it.
      bool isDefault = w.buttonType() == BS_DEFPUSHBUTTON;
      push_->setAutoDefault(isDefault);
      push_->setDefault(isDefault);
    }
    if (bool down = rd::user::buttonPushed(w.handle); button_->isDown() != down) button_->setDown(down);
    int check = rd::user::buttonCheck(w.handle);
    if (check_ && check_->isTristate())
      check_->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    else if (!push_)
      button_->setChecked(check == BST_CHECKED);
  }

 private:
  DWORD type_;
  QAbstractButton* button_ = nullptr;
  PushButton* push_ = nullptr;
  QCheckBox* check_ = nullptr;
  GroupBoxView* group_ = nullptr;
  QImage shown_;
};

}  // namespace

ControlHost* createButton(const rd::user::Window& w, QWidget* parent) { return new ButtonHost(w, parent); }

}  // namespace rd::qt
