// A top-level window: flags, caption, icons, place and shown state from the platform;
// the close box, the minimise box and activation by the window manager reported back.
#include "screens/qt/topwindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QWindow>

#include "screens/qt/control.h"
#include "screens/qt/fonts.h"
#include "screens/qt/pictures.h"
#include "screens/qt/style.h"
#include "screens/qt/widgetscreen.h"
#include "platform/user/input.h"
#include "platform/winapi.h"

namespace rd::qt {

TopWindow::TopWindow(const rd::user::Window& w) : hwnd_(w.handle), client_(new QWidget(this)) {
  const DLGTEMPLATE* tmpl = rd::user::dialogTemplate(w.handle);
  setFont(tmpl ? templateFont(tmpl->fontName ? tmpl->fontName : "", tmpl->pointSize) : systemFont());
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::NoContextMenu);
  client_->setAutoFillBackground(true);
  client_->setFocusPolicy(Qt::NoFocus);
  setLooksEnabled(this, true);
}

Qt::WindowFlags TopWindow::flagsFor(const rd::user::Window& w) const {
  Qt::WindowFlags f = w.owner ? Qt::Dialog : Qt::Window;
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (w.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
  } else {
    f |= Qt::FramelessWindowHint;
  }
  if (w.topmost) f |= Qt::WindowStaysOnTopHint;
  return f;
}

void TopWindow::sync(const rd::user::Window& w) {
  Qt::WindowFlags flags = flagsFor(w);
  if (flags != windowFlags()) {
    // New flags make a new native window: shown again by applyShown, placed again here.
    setWindowFlags(flags);
    shown_ = Shown::Unknown;
    placed_ = QRect();
    owner_ = nullptr;
  }
  QString title = controlText(w.text);
  if (title != title_) {
    title_ = title;
    setWindowTitle(title);
  }
  if (w.iconBig != iconBig_ || w.iconSmall != iconSmall_) {
    iconBig_ = w.iconBig;
    iconSmall_ = w.iconSmall;
    QIcon icon = toIcon(iconBig_);
    for (const auto& size : toIcon(iconSmall_).availableSizes()) icon.addPixmap(toIcon(iconSmall_).pixmap(size));
    setWindowIcon(icon);
  }
  // The window rectangle is the platform's; the user may move the window, so it is put
  // back only when the platform moves it.
  QRect r(w.rect.left, w.rect.top, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
  if (!w.minimized && r != placed_) {
    placed_ = r;
    setGeometry(r);
    setFixedSize(r.size());
    int bx = std::max<int>(0, (r.width() - w.client.cx) / 2);
    int by = std::max<int>(0, r.height() - w.client.cy - bx);
    client_->setGeometry(bx, by, w.client.cx, w.client.cy);
    border_ = bx > 0;
  }
  if (w.enabled() != enabled_) {
    enabled_ = w.enabled();
    setEnabled(enabled_);
  }
}

void TopWindow::setOwner(QWidget* owner) {
  if (owner == owner_) return;
  owner_ = owner;
  winId();
  if (owner) owner->winId();
  if (windowHandle()) windowHandle()->setTransientParent(owner && owner->windowHandle() ? owner->windowHandle() : nullptr);
}

void TopWindow::applyShown(const rd::user::Window& w, bool force) {
  Shown want = !w.visible() ? Shown::Hidden : w.minimized ? Shown::Minimized : Shown::Normal;
  if (want == shown_ && !force) return;
  shown_ = want;
  switch (want) {
    case Shown::Hidden:
      hide();
      break;
    case Shown::Minimized:
      showMinimized();
      break;
    default:
      if (isMinimized()) showNormal();
      else show();
      break;
  }
}

void TopWindow::setColors(const ControlColors& colors) {
  QPalette p = client_->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, QPalette::Window, colors.fill);
  client_->setPalette(p);
}

void TopWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  rd::input::closeBox(hwnd_);
}

void TopWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The window manager made this window the active one (a click on its frame, Alt+Tab):
  // the platform's activation follows, so that keys go where the user looks.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) rd::input::activate(hwnd_);
  if (event->type() != QEvent::WindowStateChange) return;
  const rd::user::Window* w = rd::user::view(hwnd_);
  if (!w || !w->visible() || isMinimized() == w->minimized) return;
  // The window manager minimised or restored the window: the platform decides.
  if (isMinimized()) rd::input::minimizeBox(hwnd_);
  else rd::input::taskbarClick(hwnd_);
  if (WidgetScreen* s = WidgetScreen::current()) s->resync(hwnd_);
}

void TopWindow::paintEvent(QPaintEvent*) {
  if (!border_) return;
  QPainter p(this);
  p.setPen(sysColor(COLOR_WINDOWFRAME));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace rd::qt
