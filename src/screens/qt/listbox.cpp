// LISTBOX: the platform's lines drawn one font height apart, as the platform counts
// them, with Qt's scroll bar. The mouse on the lines is reported at its point, after the
// scrolling the user did, so that the list finds the line under it as it is drawn here.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QStyleOption>

#include "screens/qt/control.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

class LineView final : public QAbstractScrollArea {
 public:
  LineView() {
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    // The user's scrolling is the view's own from then on.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { wanted_ = -1; });
  }

  void setContent(const QStringList& lines, int sel, int lineHeight, bool scrollBar) {
    bool relayout = lines.size() != lines_.size() || lineHeight != lineHeight_;
    lines_ = lines;
    sel_ = sel;
    lineHeight_ = std::max(1, lineHeight);
    setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (relayout) updateRange();
    viewport()->update();
  }
  // The platform's first line shown; kept until the user scrolls, since a range set
  // before the view has its size would cut it.
  void setTop(int top) {
    wanted_ = top;
    verticalScrollBar()->setValue(top);
  }
  int top() const { return verticalScrollBar()->value(); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
  }
  void scrollContentsBy(int, int) override { viewport()->update(); }

  void paintEvent(QPaintEvent*) override {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    int top = verticalScrollBar()->value();
    int width = viewport()->width();
    for (int line = top, y = 0; line < static_cast<int>(lines_.size()) && y < viewport()->height(); ++line, y += lineHeight_) {
      QRect row(0, y, width, lineHeight_);
      bool selected = line == sel_;
      if (selected) p.fillRect(row, pal.color(QPalette::Highlight));
      p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
      p.drawText(row.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines_[line]);
      if (selected && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = row;
        focus.backgroundColor = pal.color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
      }
    }
  }

 private:
  void updateRange() {
    int visible = std::max(1, viewport()->height() / lineHeight_);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(lines_.size()) - visible));
    if (wanted_ >= 0) verticalScrollBar()->setValue(wanted_);
  }

  QStringList lines_;
  int sel_ = -1;
  int lineHeight_ = 13;
  int wanted_ = -1;
};

class ListHost final : public ControlHost {
 public:
  ListHost(const rd::user::Window& w, QWidget* parent) : ControlHost(w.handle, parent), list_(new LineView) {
    setInner(list_);
  }

  bool mouse(QMouseEvent* event, QWidget* target) override {
    if (target != list_->viewport()) return false;  // the scroll bar scrolls the view
    bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && event->button() == Qt::LeftButton) rd::input::scrollList(hwnd(), list_->top());
    // Qt reports a double click as press, release, double click, release, as Windows does.
    reportMouse(hwnd(), *event, list_->viewport()->mapFromGlobal(event->globalPosition().toPoint()));
    return true;
  }

  bool wheel(QWidget*) override { return false; }  // scrolls the view only

  QAccessible::Role accessibleRole(const rd::user::Window&) const override { return QAccessible::List; }
  QString accessibleName(const rd::user::Window& w) const override { return labelText(w); }
  bool accessibleLines() const override { return true; }
  void addLineState(int index, QAccessible::State& s) const override {
    const rd::user::Window* w = rd::user::view(hwnd());
    if (!w) return;
    int shown = std::max(1, static_cast<int>(w->client.cy) / std::max(1, rd::user::lineHeight(hwnd())));
    int top = rd::user::topLine(hwnd());
    s.offscreen = index < top || index >= top + shown;
  }
  QRect lineRect(int index, QRect box) const override {
    int height = rd::user::lineHeight(hwnd());
    return QRect(box.left(), box.top() + (index - rd::user::topLine(hwnd())) * height, box.width(), height);
  }

 protected:
  bool isField() const override { return true; }
  bool sinksBorder() const override { return true; }

  // The lines go in before the top line: the scroll bar clamps its value to the range, which
  // setContent() brings up to date.
  void syncState(const rd::user::Window& w) override {
    QStringList lines;
    for (const auto& l : rd::user::lines(w.handle)) lines << controlText(l);
    list_->setContent(lines, rd::user::selectedLine(w.handle), rd::user::lineHeight(w.handle), (w.style & WS_VSCROLL) != 0);
    // Moves the view only when the platform's own top line has changed since the last sync;
    // otherwise each sync would undo the user's scrolling.
    if (int top = rd::user::topLine(w.handle); top != top_) {
      top_ = top;
      list_->setTop(top_);
    }
  }

 private:
  LineView* list_;
  int top_ = -1;
};

}  // namespace

ControlHost* createList(const rd::user::Window& w, QWidget* parent) { return new ListHost(w, parent); }

}  // namespace rd::qt
