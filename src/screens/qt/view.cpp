// The accessors of qtview.h over the screen in use.
#include "screens/qt/fonts.h"
#include "screens/qt/qtview.h"
#include "screens/qt/tray.h"
#include "screens/qt/widgetscreen.h"

namespace rd::qt {

// Finds the widgets that stand for platform windows, asking the screen in use at each call. The
// lookups give null when there is no screen or no widget for the handle. They make nothing
// themselves, so a window just created is found only once flush has applied what was noted.
QWidget* widgetOf(HWND window) {
  WidgetScreen* s = WidgetScreen::current();
  if (!s) return nullptr;
  if (TopWindow* t = s->top(window)) return t;
  return s->control(window);
}

QWidget* inputWidgetOf(HWND control) {
  WidgetScreen* s = WidgetScreen::current();
  ControlHost* c = s ? s->control(control) : nullptr;
  return c ? c->inputWidget() : nullptr;
}

QWidget* comboPopupOf(HWND combo) {
  WidgetScreen* s = WidgetScreen::current();
  ControlHost* c = s ? s->control(combo) : nullptr;
  return c ? c->popup() : nullptr;
}

QMenu* openMenu() {
  WidgetScreen* s = WidgetScreen::current();
  return s ? s->openMenu() : nullptr;
}

QSystemTrayIcon* trayIconOf(HWND window, UINT id) {
  WidgetScreen* s = WidgetScreen::current();
  return s ? s->tray().find(window, id) : nullptr;
}

// Needs no screen, unlike the lookups above.
QFont dialogFont(const std::string& name, int points) { return templateFont(name, points); }

void flush() {
  if (WidgetScreen* s = WidgetScreen::current()) s->flush();
}

}  // namespace rd::qt
