// The screen over Qt widgets. The platform tells it what changed; it notes the windows
// and applies their state when the platform next waits (as Windows paints when the
// queue is empty), then runs Qt's event loop once. Qt events that are the user's doing
// go to rd::input through the input filter.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <map>
#include <memory>
#include <set>

#include "screens/qt/control.h"
#include "screens/qt/topwindow.h"
#include "platform/user/screen.h"

namespace rd::qt {

class InputFilter;
class TrayIcons;
class PopupMenus;

class WidgetScreen final : public rd::Screen {
 public:
  explicit WidgetScreen(std::unique_ptr<QApplication> app);
  ~WidgetScreen() override;
  WidgetScreen(const WidgetScreen&) = delete;
  WidgetScreen& operator=(const WidgetScreen&) = delete;

  // The screen in use, or null.
  static WidgetScreen* current();

  void changed(HWND window, Change what) override;
  void trayChanged() override;
  bool trayIconUnseen(HWND window) const override;
  void flash(HWND window) override;
  void menuOpened(HMENU menu, int x, int y, UINT flags, HWND owner) override;
  void menuClosed(HMENU menu) override;
  void moveOrSize(HWND window, bool size) override;
  void wait(std::optional<Millis> deadline) override;
  void wake() override;

  SIZE screenSize() const override;
  RECT workArea() const override;
  SIZE dialogBaseUnits(const std::string& font, int pointSize) const override;
  int menuBarHeight() const override;
  int captionHeight() const override { return 0; }
  int frameWidth() const override { return 0; }

  void flush();
  // The application's look (style, system colours, font), set once before the first
  // widget or tray icon is made; the fonts are read here, not at the start.
  void dress();
  // The window's shown state is applied at the next flush even if the platform's did
  // not change (the user changed it on the desktop and the platform may have said no).
  void resync(HWND window);
  // The desktop is told again at the next flush which window is the active one (the
  // manager activated another, or the user reached for a disabled window).
  void reassertActive() { active_ = nullptr; }
  // The window manager minimised or restored a window. The platform decides; where it
  // keeps the window shown because a modal dialog runs (a dialog has no minimise box,
  // its owner is disabled), the dialog and its owner go and come back together.
  void managerMinimized(HWND window, bool minimized);

  TopWindow* top(HWND window) const;
  ControlHost* control(HWND window) const;
  std::vector<TopWindow*> tops() const;
  QMenu* openMenu() const;
  TrayIcons& tray() { return *tray_; }

 private:
  TopWindow* ensureTop(HWND window);
  ControlHost* ensureControl(HWND window);
  void drop(HWND window);
  void refreshColors(HWND window);
  void syncFocus();
  // The shown windows of a window's modal group: its first owner and every window it
  // owns, directly or not.
  std::vector<TopWindow*> groupOf(HWND window) const;

  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QObject> waker_;
  std::atomic<bool> wakePending_{false};
  QTimer deadline_;
  std::unique_ptr<InputFilter> input_;
  std::unique_ptr<TrayIcons> tray_;
  std::unique_ptr<PopupMenus> menus_;
  std::map<HWND, QPointer<TopWindow>> tops_;
  std::map<HWND, QPointer<ControlHost>> controls_;
  std::map<HWND, unsigned> dirty_;
  std::set<HWND> forced_;
  HWND active_ = nullptr;
  bool flushing_ = false;
  bool dressed_ = false;
};

}  // namespace rd::qt
