// Which control or window a Qt mouse or key event belongs to, and where it goes: the
// control's host, the window's background, or the window's keyboard.
#include "screens/qt/inputfilter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "screens/qt/control.h"
#include "screens/qt/topwindow.h"
#include "screens/qt/widgetscreen.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace rd::qt {
namespace {

// The control a widget belongs to (a combo box's dropped list is the combo's child).
ControlHost* hostOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* host = dynamic_cast<ControlHost*>(w)) return host;
    if (dynamic_cast<TopWindow*>(w) || dynamic_cast<QMenu*>(w)) return nullptr;
  }
  return nullptr;
}

TopWindow* topOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* top = dynamic_cast<TopWindow*>(w)) return top;
  return nullptr;
}

bool insideMenu(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (dynamic_cast<QMenu*>(w)) return true;
  return false;
}

bool isMouse(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// The mouse on the window itself or on a control that takes none (a text, a picture):
// the left button is the window's, at its point in the client area.
void background(TopWindow* top, const QMouseEvent& event) {
  reportMouse(top->hwnd(), event, top->client()->mapFromGlobal(event.globalPosition().toPoint()));
}

// A right click anywhere on a window (not in a dropped list) opens its system menu at
// the mouse, since the window manager keeps its title bar's for its own menu.
bool systemMenuClick(TopWindow* top, QWidget* widget, const QMouseEvent& event) {
  if (event.button() != Qt::RightButton || widget->window() != top) return false;
  if (event.type() == QEvent::MouseButtonRelease) {
    QPoint at = event.globalPosition().toPoint();
    rd::input::openSystemMenu(top->hwnd(), POINT{at.x(), at.y()});
  }
  return event.type() != QEvent::MouseMove;
}

}  // namespace

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  QEvent::Type type = event->type();
  bool mouse = isMouse(type);
  bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  // A key's shortcut check comes before the key itself: no widget may act on it (a
  // dropped list would close itself on Esc, Enter or F4).
  bool other = type == QEvent::Wheel || type == QEvent::ContextMenu || type == QEvent::InputMethod ||
               type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop ||
               type == QEvent::ShortcutOverride;
  if (!mouse && !key && !other) return false;
  if (insideMenu(widget)) return false;
  TopWindow* top = topOf(widget);
  ControlHost* host = hostOf(widget);
  if (!top) return false;  // not one of the program's windows

  if (mouse) {
    auto& m = static_cast<QMouseEvent&>(*event);
    // A press on a window disabled behind a modal dialog brings the dialog forward: the
    // desktop is told again which window is active.
    const rd::user::Window* w = rd::user::view(top->hwnd());
    if (type != QEvent::MouseMove && w && !w->enabled())
      if (WidgetScreen* s = WidgetScreen::current()) s->reassertActive();
    if (systemMenuClick(top, widget, m)) return true;
    if (host && host->takesClicks()) return host->mouse(&m, widget);
    background(top, m);
    return true;
  }
  if (key) {
    auto& k = static_cast<QKeyEvent&>(*event);
    ControlHost::KeyUse use = host ? host->key(&k, widget) : ControlHost::KeyUse::Window;
    if (use == ControlHost::KeyUse::Qt) return false;
    if (use == ControlHost::KeyUse::Window && type == QEvent::KeyPress) reportKey(top->hwnd(), k);
    return true;
  }
  if (type == QEvent::Wheel) return host ? host->wheel(widget) : true;
  return true;
}

}  // namespace rd::qt
