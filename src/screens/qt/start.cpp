// Starting Qt for the program: an X display (X11, or XWayland in a Wayland session) or
// Qt's offscreen platform is needed, and a private runtime directory, which Qt wants and
// a bare session may lack.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/diag.h"
#include "platform/base/environment.h"
#include "platform/base/mainthread.h"
#include "platform/kernel/paths.h"
#include "screens/qt/accessible.h"
#include "screens/qt/display.h"
#include "screens/qt/earlydesktop.h"
#include "screens/qt/lazyscreen.h"
#include "screens/qt/notifications.h"
#include "screens/qt/qtscreen.h"
#include "screens/qt/screenshot.h"
#include "screens/qt/widgetscreen.h"

namespace rd::qt {
namespace {

// Qt reads its variables itself, from the process's environment: what is set for it goes
// there too (rd::setVariable).
void ensureRuntimeDirectory() {
  if (!rd::environment().runtimeDir.empty()) return;
  // The platform's own place for the instance marker when the session names none: the
  // same for every copy of the program, or the one-copy rule would not hold.
  std::string dir = rd::paths::runtimeDir().string();
  if (!dir.empty()) rd::setVariable(&rd::Environment::runtimeDir, dir);
}

// Qt's set-up once the program needs it: the application, the screen over it, and what
// hangs on the application (desktop notifications, the screenshot's timer).
std::unique_ptr<rd::Screen> startQt(std::unique_ptr<QApplication> app) {
  QApplication::setApplicationName(QStringLiteral("Rondisk"));
  QApplication::setQuitOnLastWindowClosed(false);
  // The style, the colours and the font come with the first widget (WidgetScreen::dress):
  // the fonts take a while, and the program's dialog and its first play need none.
  installAccessibility();
  auto screen = std::make_unique<WidgetScreen>(std::move(app));
  installNotifier();
  startScreenshotTimer();
  return screen;
}

std::thread::id uiThread;

// Qt, started for a notice where it is not yet (the notifications go over its bus).
bool showStarting(const rd::Notice& notice) {
  if (LazyScreen* lazy = LazyScreen::current()) lazy->started();
  return QCoreApplication::instance() && showNotification(notice);
}

// Notices before Qt runs: on the UI thread Qt starts for them; another thread's notice
// is handed to the UI thread, which shows it at its next look at its tasks.
void lazyNotices() {
  uiThread = std::this_thread::get_id();
  rd::setNotifier([](const rd::Notice& notice) {
    if (std::this_thread::get_id() == uiThread) return showStarting(notice);
    rd::mainthread::post([notice] {
      if (!showStarting(notice)) std::fprintf(stderr, "rondisk: %s\n", notice.line().c_str());
    });
    return true;
  });
}

}  // namespace

std::unique_ptr<rd::Screen> createScreen(int& argc, char** argv, std::string* problem, bool whenNeeded) {
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return std::unique_ptr<rd::Screen>();
  };
  if (QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return fail("Qt runs already without widgets");
    return startQt(nullptr);
  }
  const rd::Environment& env = rd::environment();
  if (env.qtPlatform.empty()) {
    // The platform places its windows, keeps the player on top and holds modal dialogs
    // over their owners, which Wayland lets no client do: Qt's X11 platform, on
    // XWayland in a Wayland session.
    if (!env.waylandDisplay.empty() && env.display.empty())
      return fail("it needs X11 or XWayland, and this Wayland session has no X display (DISPLAY is not set)");
    if (env.display.empty())
      return fail(
          "no desktop session to show the player in (DISPLAY is not set): it needs X11 or XWayland; start it from a "
          "desktop, under xvfb-run, or with QT_QPA_PLATFORM=offscreen");
    rd::setVariable(&rd::Environment::qtPlatform, "xcb");
  }
  ensureRuntimeDirectory();
  // Qt would abort on a platform it has not, or a display that does not answer.
  if (std::string why = displayProblem(); !why.empty()) {
    if (problem) *problem = why;
    return nullptr;
  }
  auto start = [&argc, argv] { return startQt(std::make_unique<QApplication>(argc, argv)); };
  std::optional<EarlyDesktop> early = whenNeeded ? earlyDesktop() : std::nullopt;
  if (!early) return start();
  lazyNotices();
  return std::make_unique<LazyScreen>(*early, start);
}

}  // namespace rd::qt
