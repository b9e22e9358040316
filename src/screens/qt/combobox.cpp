// COMBOBOX as a drop-down list: a QComboBox whose entries, selection and dropped state
// are the platform's. Its list drops and closes when the platform says so; a click on
// an entry is reported as the pick, Enter picks the highlighted one, and Esc or a click
// outside closes the list through the platform.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include "screens/qt/control.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

class ComboHost final : public ControlHost {
 public:
  ComboHost(const rd::user::Window& w, QWidget* parent) : ControlHost(w.handle, parent), combo_(new QComboBox) {
    combo_->setEditable(false);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setInner(combo_);
    // The view exists from here on; the container of the list is the combo's child.
    combo_->view()->setFocusPolicy(Qt::NoFocus);
    combo_->view()->window()->installEventFilter(this);
  }

  QWidget* popup() const {
    QWidget* container = combo_->view()->window();
    return container != combo_->window() && container->isVisible() ? container : nullptr;
  }

  bool mouse(QMouseEvent* event, QWidget* target) override {
    QWidget* list = combo_->view()->viewport();
    if (inPopup(target)) {
      QPoint at = list->mapFromGlobal(event->globalPosition().toPoint());
      bool outside = !combo_->view()->window()->rect().contains(target->mapTo(target->window(), event->position().toPoint()));
      if (event->type() == QEvent::MouseMove) return false;  // the highlight follows the mouse
      if (event->type() == QEvent::MouseButtonPress && outside) {
        rd::input::click(hwnd());  // a click outside the list closes it
        return true;
      }
      if (!outside && target != list && target != combo_->view()->window()) return false;  // its scroll bar
      if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton && list->rect().contains(at)) {
        QModelIndex index = combo_->view()->indexAt(at);
        if (index.isValid()) rd::input::pickEntry(hwnd(), index.row());
      }
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) rd::input::click(hwnd());
    return true;
  }

  bool wheel(QWidget* target) override { return !inPopup(target); }

  KeyUse key(QKeyEvent* event, QWidget* target) override {
    if (!inPopup(target)) return KeyUse::Window;
    if (event->type() != QEvent::KeyPress) return KeyUse::Qt;
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        QModelIndex index = combo_->view()->currentIndex();
        if (index.isValid()) rd::input::pickEntry(hwnd(), index.row());
        else rd::input::click(hwnd());
        return KeyUse::Taken;
      }
      case Qt::Key_Escape:
      case Qt::Key_F4:
        rd::input::click(hwnd());
        return KeyUse::Taken;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        return KeyUse::Qt;  // moves the highlight in the list
      default:
        return KeyUse::Taken;
    }
  }

  void afterShown() override {
    bool shown = popup() != nullptr;
    if (wantDropped_ == shown || !combo_->isVisible()) return;
    ours_ = true;
    if (wantDropped_) combo_->showPopup();
    else combo_->hidePopup();
    ours_ = false;
  }

 protected:
  bool isField() const override { return true; }

  QRect placement(const rd::user::Window& w) const override {
    // The template's height includes the dropped list; the closed box is one line high.
    QRect r = ControlHost::placement(w);
    closedHeight_ = QFontMetrics(combo_->font()).height() + 8;
    dropHeight_ = std::max(0, r.height() - closedHeight_);
    r.setHeight(std::min(r.height(), closedHeight_));
    return r;
  }

  void syncState(const rd::user::Window& w) override {
    QStringList entries;
    for (const auto& e : rd::user::lines(w.handle)) entries << controlText(e);
    if (entries != entries_) {
      entries_ = entries;
      combo_->clear();
      combo_->addItems(entries);
    }
    int sel = rd::user::selectedLine(w.handle);
    if (combo_->currentIndex() != sel) combo_->setCurrentIndex(sel);
    int line = std::max(1, QFontMetrics(combo_->font()).height());
    combo_->setMaxVisibleItems(std::max(1, dropHeight_ / line));
    wantDropped_ = rd::user::comboDropped(w.handle);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt closed the list by itself (the window lost the focus): the platform's closes too.
    if (event->type() == QEvent::Hide && !ours_ && wantDropped_ && watched == combo_->view()->window()) {
      if (rd::user::comboDropped(hwnd())) rd::input::click(hwnd());
    }
    return false;
  }

 private:
  bool inPopup(QWidget* target) const {
    QWidget* container = combo_->view()->window();
    for (QWidget* w = target; w; w = w->parentWidget())
      if (w == container) return container != combo_->window();
    return false;
  }

  QComboBox* combo_;
  QStringList entries_;
  bool wantDropped_ = false;
  bool ours_ = false;
  mutable int closedHeight_ = 21;
  mutable int dropHeight_ = 0;
};

}  // namespace

ControlHost* createCombo(const rd::user::Window& w, QWidget* parent) { return new ComboHost(w, parent); }

QWidget* comboPopupWidget(ControlHost* host) {
  auto* combo = dynamic_cast<ComboHost*>(host);
  return combo ? combo->popup() : nullptr;
}

}  // namespace rd::qt
