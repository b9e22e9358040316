// The tray icons the shell holds, kept as QSystemTrayIcons, their clicks reported as the
// mouse messages the shell passes to the icon's window.
#include "screens/qt/tray.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <set>

#include "platform/base/diag.h"
#include "screens/qt/ansi.h"
#include "screens/qt/pictures.h"
#include "platform/shell/tray.h"
#include "platform/user/input.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

// Waits for one release of a mouse button anywhere in the application, then lets go.
class ReleaseWatch : public QObject {
 public:
  ReleaseWatch(Qt::MouseButton button, std::function<void()> then) : button_(button), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!done_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == button_) {
      done_ = true;
      // After the release has been delivered: a menu opened now does not see it.
      QTimer::singleShot(0, this, [this] {
        then_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  Qt::MouseButton button_;
  std::function<void()> then_;
  bool done_ = false;
};

// An XEmbed icon reports its click at the press; the shell's message is the release's, and a
// menu the program opens at the press would take the release for a click of its own.
void afterRelease(Qt::MouseButton button, std::function<void()> then) {
  if (!(QGuiApplication::mouseButtons() & button)) {
    then();
    return;
  }
  new ReleaseWatch(button, std::move(then));
}

}  // namespace

// Keeps a map of QSystemTrayIcons, keyed by window and id, in step with the list the shell holds.
// update() erases the entries the shell no longer lists, then creates or refreshes the others,
// while find() only looks one up. Clicks go the other way, from Qt's activated signal to
// rd::shell::trayMouse.
TrayIcons::~TrayIcons() = default;

void TrayIcons::update() {
  auto wanted = rd::shell::trayIcons();
  if (!wanted.empty() && !QSystemTrayIcon::isSystemTrayAvailable())
    rd::warnOnce("qt-tray",
                 "no notification area runs on this desktop: the tray icon is not shown, and minimising keeps the "
                 "window in the task bar");
  for (auto it = icons_.begin(); it != icons_.end();) {
    bool kept = false;
    for (const auto& t : wanted) kept = kept || (t.window == it->first.first && t.id == it->first.second);
    it = kept ? std::next(it) : icons_.erase(it);
  }
  for (const auto& t : wanted) {
    Shown& shown = icons_[{t.window, t.id}];
    if (!shown.icon) {
      shown.icon = std::make_unique<QSystemTrayIcon>();
      HWND window = t.window;
      UINT id = t.id;
      QObject::connect(shown.icon.get(), &QSystemTrayIcon::activated, shown.icon.get(),
                       [window, id](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                           afterRelease(Qt::LeftButton, [=] { rd::shell::trayMouse(window, id, WM_LBUTTONUP); });
                         else if (reason == QSystemTrayIcon::Context)
                           afterRelease(Qt::RightButton, [=] { rd::shell::trayMouse(window, id, WM_RBUTTONUP); });
                         else if (reason == QSystemTrayIcon::DoubleClick) rd::shell::trayMouse(window, id, WM_LBUTTONDBLCLK);
                       });
    }
    if (shown.image != t.icon || shown.icon->icon().isNull()) {
      shown.image = t.icon;
      shown.icon->setIcon(toIcon(t.icon));
    }
    QString tip = fromAnsi(t.tip);
    if (shown.icon->toolTip() != tip) shown.icon->setToolTip(tip);
    if (!shown.icon->icon().isNull()) shown.icon->show();
  }
}

bool TrayIcons::unseen(HWND window) const {
  for (const auto& [key, shown] : icons_)
    if (key.first == window) return !QSystemTrayIcon::isSystemTrayAvailable();
  return false;
}

void TrayIcons::watchArea() {
  bool area = QSystemTrayIcon::isSystemTrayAvailable();
  if (area == area_) return;
  area_ = area;
  if (!area) return;
  std::set<HWND> windows;
  for (const auto& [key, shown] : icons_) windows.insert(key.first);
  for (HWND window : windows) rd::input::trayIconSeen(window);
}

QSystemTrayIcon* TrayIcons::find(HWND window, UINT id) const {
  auto it = icons_.find({window, id});
  return it != icons_.end() ? it->second.icon.get() : nullptr;
}

}  // namespace rd::qt
