// COMBOBOX as a drop-down list: a QComboBox whose entries, selection and dropped state
// are the platform's. Its list drops and closes when the platform says so, and its
// highlight is the platform's selection. The mouse is reported at the point of the
// platform's layout of the control (the closed box, and the dropped list below it,
// scrolled as the user scrolled this one): on the box as on its box, on an entry as on
// that entry's line, elsewhere as outside the control. Keys, in the list or not, go to
// the window's keyboard: the platform's combo box decides what they do.
#include <QAbstractItemView>
#include <QComboBox>
#include <optional>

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

  QWidget* popup() const override {
    QWidget* container = combo_->view()->window();
    return container != combo_->window() && container->isVisible() ? container : nullptr;
  }

  QAccessible::Role accessibleRole(const rd::user::Window&) const override { return QAccessible::ComboBox; }
  QString accessibleName(const rd::user::Window& w) const override { return labelText(w); }
  // The selected entry.
  QString accessibleValue(const rd::user::Window& w) const override {
    auto all = rd::user::lines(w.handle);
    int sel = rd::user::selectedLine(w.handle);
    return sel >= 0 && sel < static_cast<int>(all.size()) ? controlText(all[static_cast<size_t>(sel)]) : QString();
  }
  void addAccessibleState(const rd::user::Window& w, QAccessible::State& s) const override {
    s.expandable = true;
    s.expanded = rd::user::comboDropped(w.handle);
    s.collapsed = !s.expanded;
  }
  bool accessibleLines() const override { return true; }
  // The entries show only while the list is dropped.
  void addLineState(int, QAccessible::State& s) const override { s.invisible = !rd::user::comboDropped(hwnd()); }

  bool mouse(QMouseEvent* event, QWidget* target) override {
    QPoint global = event->globalPosition().toPoint();
    if (!inPopup(target)) {
      reportMouse(hwnd(), *event, boxPoint(combo_->mapFromGlobal(global)));
      return true;
    }
    QWidget* container = combo_->view()->window();
    QWidget* list = combo_->view()->viewport();
    bool outside = !container->rect().contains(container->mapFromGlobal(global));
    if (!outside && target != list && target != container) return false;  // its scroll bar
    if (event->type() == QEvent::MouseMove) return true;  // the highlight stays the selection
    if (outside && event->type() == QEvent::MouseButtonPress && event->button() != Qt::LeftButton) {
      pressOutside();  // any button pressed outside the list closes it
      return true;
    }
    if (outside) {
      QPoint local = combo_->mapFromGlobal(global);
      reportMouse(hwnd(), *event, combo_->rect().contains(local) ? boxPoint(local) : QPoint(-1, -1));
    } else if (event->button() == Qt::LeftButton) {
      if (auto at = entryPoint(list->mapFromGlobal(global))) reportMouse(hwnd(), *event, *at);
    }
    return true;
  }

  bool wheel(QWidget* target) override { return !inPopup(target); }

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
    showSelection(sel);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt closed the list by itself (the window lost the focus): the platform's closes too.
    if (event->type() == QEvent::Hide && !ours_ && wantDropped_ && watched == combo_->view()->window()) {
      if (rd::user::comboDropped(hwnd())) pressOutside();
    }
    if (event->type() == QEvent::Show && watched == combo_->view()->window()) showSelection(combo_->currentIndex());
    return false;
  }

 private:
  // The dropped list highlights the platform's selection, scrolled into view.
  void showSelection(int sel) {
    QAbstractItemView* view = combo_->view();
    QModelIndex index = view->model()->index(sel, 0);
    if (view->currentIndex() != index) view->setCurrentIndex(index);
    if (index.isValid() && popup()) view->scrollTo(index);
  }

  // The mouse pressed and let go outside the control, as the platform hears of a press
  // elsewhere: it cancels the dropped list.
  void pressOutside() {
    rd::input::mouseDown(hwnd(), POINT{-1, -1});
    rd::input::mouseUp(hwnd(), POINT{-1, -1});
  }

  // A point of the closed box, as the same point of the platform's box (below it, as far
  // below the platform's).
  QPoint boxPoint(QPoint at) const {
    int box = rd::user::comboBoxHeight(hwnd());
    int y = at.y();
    if (y >= closedHeight_) y += box - closedHeight_;
    else if (y >= 0) y = y * box / std::max(1, closedHeight_);
    return QPoint(at.x(), y);
  }

  // A point of the dropped list on an entry, as a point of that entry's line in the
  // platform's dropped list, after telling it where the user scrolled this one to.
  std::optional<QPoint> entryPoint(QPoint at) {
    QAbstractItemView* view = combo_->view();
    QModelIndex index = view->indexAt(at);
    if (!index.isValid()) return std::nullopt;
    int row = index.row();
    QModelIndex first = view->indexAt(QPoint(1, 1));
    int top = std::max(first.isValid() ? first.row() : 0, row - combo_->maxVisibleItems() + 1);
    rd::input::scrollList(hwnd(), top);
    int line = rd::user::lineHeight(hwnd());
    return QPoint(at.x(), rd::user::comboBoxHeight(hwnd()) + (row - top) * line + line / 2);
  }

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

}  // namespace rd::qt
