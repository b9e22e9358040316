// A top-level window: flags, caption, icons, place and shown state from the platform;
// the manager's close requests, minimising and activation reported back.
#include "screens/qt/topwindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QWindow>

#include "screens/qt/control.h"
#include "screens/qt/fonts.h"
#include "screens/qt/pictures.h"
#include "screens/qt/style.h"
#include "screens/qt/widgetscreen.h"
#include "screens/qt/x11.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

// The program's icon, as the shell shows it for a window that has none of its own: its
// first icon group.
HICON programIcon() {
  const RDRESOURCE* first = rd::module::first(RT_GROUP_ICON);
  return first ? LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(first->id)) : nullptr;
}

}  // namespace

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
    // Only the buttons its styles give it: no maximise box, a close box with the system
    // menu, a minimise box with WS_MINIMIZEBOX.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (w.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
  } else {
    // A popup without a caption is the splash: the manager neither frames nor lists it.
    f = Qt::SplashScreen | Qt::FramelessWindowHint;
  }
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
  HICON big = w.iconBig, small = w.iconSmall;
  if (!big && !small) big = programIcon();
  if (big != iconBig_ || small != iconSmall_) {
    iconBig_ = big;
    iconSmall_ = small;
    QIcon icon = toIcon(iconBig_);
    for (const auto& size : toIcon(iconSmall_).availableSizes()) icon.addPixmap(toIcon(iconSmall_).pixmap(size));
    setWindowIcon(icon);
  }
  // A task-bar entry as Windows gives one: not for an owned window unless it asks for
  // one (WS_EX_APPWINDOW), nor for a tool window.
  skipTaskbar_ = (w.owner && !(w.exStyle & WS_EX_APPWINDOW)) || (w.exStyle & WS_EX_TOOLWINDOW);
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
  // What the manager may offer, written when the window is next mapped.
  canMaximize_ = (w.style & WS_MAXIMIZEBOX) != 0;
  captioned_ = (w.style & WS_CAPTION) == WS_CAPTION;
  functions_ = x11::Functions{(w.style & WS_SYSMENU) != 0, (w.style & WS_MINIMIZEBOX) != 0, canMaximize_,
                              (w.style & WS_THICKFRAME) != 0};
  // Topmost by the manager's state on the window as it is: Qt's flag would make a new
  // native window, which the manager places anew. Unmapped, it is said at the next map.
  if (w.topmost != above_) {
    above_ = w.topmost;
    if (isVisible()) x11::setAbove(this, above_);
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
  if (want != shown_) held_ = false;
  shown_ = want;
  // The manager reads the states and the functions when the window is mapped.
  bool mapping = want != Shown::Hidden && !isVisible();
  if (mapping) x11::setMappedStates(this, skipTaskbar_, above_);
  if (mapping && captioned_) x11::setFunctions(this, functions_);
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
  // The manager's close button (drawn whatever the window asks, by some managers) and
  // every other close request: what Alt+F4 does. A disabled window passes it to its
  // enabled popup, which comes forward.
  event->ignore();
  rd::input::closeRequest(hwnd_);
  if (WidgetScreen* s = WidgetScreen::current()) s->reassertActive();
}

void TopWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  WidgetScreen* s = WidgetScreen::current();
  if (!s) return;
  // The window manager made this window the active one (a click on it, Alt+Tab): the
  // platform's activation follows, so that keys go where the user looks; a disabled
  // window's popup is activated instead, and the desktop is told again which one it is.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    rd::input::activate(hwnd_);
    s->reassertActive();
  }
  if (event->type() != QEvent::WindowStateChange) return;
  // A window without a maximise box is neither maximised nor made full-screen, whatever
  // the manager offers: it goes back to its own size at once.
  Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (!canMaximize_ && (windowState() & grown)) setWindowState(windowState() & ~grown);
  s->managerMinimized(hwnd_, isMinimized());
}

void TopWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  reportPlace();
}

void TopWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  reportPlace();
}

void TopWindow::reportPlace() {
  // Where the manager put the window (the user dragged it): the platform hears it as its
  // window's new rectangle. Its own placing comes back here unchanged and is not told.
  if (!isVisible() || isMinimized() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  QRect g = geometry();
  if (g == placed_) return;
  placed_ = g;
  rd::input::placed(hwnd_, RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
}

void TopWindow::paintEvent(QPaintEvent*) {
  if (!border_) return;
  QPainter p(this);
  p.setPen(sysColor(COLOR_WINDOWFRAME));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace rd::qt
