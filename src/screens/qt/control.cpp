// The outer widget of a control: its place, its edge (client edge, static edge, border),
// its enabled look and palette, and the list of hosts: a new one is its file and a line
// here.
#include "screens/qt/control.h"

#include <QPainter>

#include "screens/qt/ansi.h"
#include "screens/qt/style.h"
#include "platform/user/input.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

enum class Edge { None, Sunken2, Sunken1, Black1 };

// The first match wins, so styles don't add up: a control with both WS_EX_CLIENTEDGE and WS_BORDER
// gets one two-pixel edge, not three pixels.
Edge edgeOf(DWORD style, DWORD exStyle, bool sinksBorder) {
  if (exStyle & WS_EX_CLIENTEDGE) return Edge::Sunken2;
  if (exStyle & WS_EX_STATICEDGE) return Edge::Sunken1;
  if (style & WS_BORDER) return sinksBorder ? Edge::Sunken2 : Edge::Black1;
  return Edge::None;
}

int widthOf(Edge edge) {
  switch (edge) {
    case Edge::Sunken2: return 2;
    case Edge::Sunken1:
    case Edge::Black1: return 1;
    default: return 0;
  }
}

// The top and left lines stop one pixel short, so the top right and bottom left corners take the
// bottomRight colour.
void frame(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(bottomRight);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

// The hosts, by the class of the window they show; each is defined in its own file.
ControlHost* createButton(const rd::user::Window& w, QWidget* parent);
ControlHost* createEdit(const rd::user::Window& w, QWidget* parent);
ControlHost* createCombo(const rd::user::Window& w, QWidget* parent);
ControlHost* createList(const rd::user::Window& w, QWidget* parent);
ControlHost* createStatic(const rd::user::Window& w, QWidget* parent);

namespace {

struct HostClass {
  const char* className;
  ControlHost* (*create)(const rd::user::Window& w, QWidget* parent);
};
const HostClass kHosts[] = {{WC_BUTTON, createButton},  {WC_EDIT, createEdit},     {WC_COMBOBOX, createCombo},
                            {WC_LISTBOX, createList},   {WC_STATIC, createStatic}};

}  // namespace

ControlHost::ControlHost(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

QString controlText(const std::string& text) { return fromAnsi(text); }

// Works from the styles that sync stored last, not from the live window.
int ControlHost::edgeWidth() const { return widthOf(edgeOf(style_, exStyle_, sinksBorder())); }

QRect ControlHost::placement(const rd::user::Window& w) const {
  return QRect(w.rect.left, w.rect.top, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
}

// Qt's parent link makes the host own the inner widget. setParent hides a widget, hence the show()
// at the end; its geometry comes from resizeEvent.
void ControlHost::setInner(QWidget* inner) {
  inner_ = inner;
  inner_->setParent(this);
  inner_->setFocusPolicy(Qt::NoFocus);
  inner_->setAttribute(Qt::WA_InputMethodEnabled, false);
  inner_->setAcceptDrops(false);
  inner_->setContextMenuPolicy(Qt::NoContextMenu);
  inner_->show();
}

// The order matters: the styles are stored first because the edge is worked out from them, and
// placement runs before syncState because a combo box computes there the drop height its syncState
// reads. Visibility comes last, so a control appears with its state already filled in.
void ControlHost::sync(const rd::user::Window& w) {
  bool restyled = style_ != w.style || exStyle_ != w.exStyle;
  style_ = w.style;
  exStyle_ = w.exStyle;
  QRect r = placement(w);
  if (r != placed_) {
    placed_ = r;
    setGeometry(r);
  }
  // A new edge moves the inner widget even when the outer size stays the same, and Qt then sends
  // no resize event. The handler ignores its argument, so null will do.
  if (restyled) {
    resizeEvent(nullptr);
    update();
  }
  if (enabled_ != w.enabled() || restyled) {
    enabled_ = w.enabled();
    setEnabled(enabled_);
    setLooksEnabled(this, enabled_);
    applyPalette();
  }
  syncState(w);
  setVisible(w.visible());
}

void ControlHost::setColors(const ControlColors& colors) {
  if (colors == colors_) return;
  colors_ = colors;
  applyPalette();
  if (inner_) inner_->update();
  update();
}

void ControlHost::applyPalette() {
  if (inner_) inner_->setPalette(controlPalette(colors_, isField(), enabled_));
}

// The point is relative to the inner widget, so a press on the edge itself gives negative
// coordinates: the top left pixel of a host with a two-pixel edge is reported as (-2, -2). Needs
// setInner to have run.
bool ControlHost::mouse(QMouseEvent* event, QWidget*) {
  reportMouse(hwnd_, *event, inner_->mapFromGlobal(event->globalPosition().toPoint()));
  return true;
}

void reportMouse(HWND window, const QMouseEvent& event, QPoint at) {
  POINT p{at.x(), at.y()};
  bool left = event.button() == Qt::LeftButton;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      if (left) rd::input::mouseDown(window, p);
      break;
    case QEvent::MouseButtonDblClick:
      if (left) rd::input::mouseDown(window, p, true);
      break;
    case QEvent::MouseButtonRelease:
      if (left) rd::input::mouseUp(window, p);
      break;
    case QEvent::MouseMove:
      // A move has no button of its own, so the buttons still held are tested; only drags with the
      // left one are reported.
      if (event.buttons() & Qt::LeftButton) rd::input::mouseMove(window, p);
      break;
    default:
      break;
  }
}

// A 100 by 20 host with a two-pixel edge leaves its inner widget 96 by 16, at (2, 2).
void ControlHost::resizeEvent(QResizeEvent*) {
  int e = edgeWidth();
  if (inner_) inner_->setGeometry(rect().adjusted(e, e, -e, -e));
}

void ControlHost::paintEvent(QPaintEvent*) {
  Edge edge = edgeOf(style_, exStyle_, sinksBorder());
  if (edge == Edge::None) return;
  QPainter p(this);
  QRect r = rect();
  switch (edge) {
    case Edge::Sunken2:
      frame(p, r, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
      frame(p, r.adjusted(1, 1, -1, -1), sysColor(COLOR_3DDKSHADOW), sysColor(COLOR_3DLIGHT));
      break;
    case Edge::Sunken1:
      frame(p, r, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
      break;
    case Edge::Black1:
      p.setPen(sysColor(COLOR_WINDOWFRAME));
      // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
      // so without the -1 the right and bottom lines would fall outside the widget.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      break;
    default:
      break;
  }
}

QString ControlHost::accessibleName(const rd::user::Window& w) const { return readableText(w.text); }

// Returns null for a window class that has no entry in kHosts, so the caller must check.
ControlHost* createControl(const rd::user::Window& w, QWidget* parent) {
  for (const HostClass& host : kHosts)
    if (w.className == host.className) return host.create(w, parent);
  return nullptr;
}

}  // namespace rd::qt
