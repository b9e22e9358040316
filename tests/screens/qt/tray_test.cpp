// The tray icon on a real X server: Xvfb with trayer as the notification area. The icon
// shows the program's picture, a left click on it opens the tray menu, and its Exit ends
// the program. Skipped where Xvfb or trayer cannot start.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pixels.h"
#include "platform/base/environment.h"
#include "screens/qt/qtscreen.h"
#include "screens/qt/qtview.h"
#include "res/resource.h"
#include "session.h"
#include "support/qt_env.h"

extern char** environ;

// Qt on X talks to D-Bus, whose library keeps an allocation to the end of the process;
// the leak checker of the sanitizer build is told so (other builds never call this).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace qttest {
namespace {

// A helper program this test starts (open descriptors are passed on, as Xvfb's
// -displayfd wants), and ends by its own process id.
pid_t start(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool waitExit(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    usleep(20000);
  }
  return false;
}

class TrayEnvironment final : public ::testing::Environment {
 public:
  static TrayEnvironment* instance;
  std::string unavailable;  // why the test cannot run here

  void SetUp() override {
    instance = this;
    int fds[2];
    if (pipe(fds) != 0) {
      unavailable = "no pipe";
      return;
    }
    xvfb_ = start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (xvfb_ > 0 && poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      unavailable = "Xvfb did not start";
      return;
    }
    rd::setVariable(&rd::Environment::display, ":" + number);
    rd::setVariable(&rd::Environment::qtPlatform, "xcb");
    rd::setVariable(&rd::Environment::waylandDisplay, "");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // the icon goes to the X tray, not a D-Bus one
    runtime_ = std::make_unique<rd::test::RuntimeDir>("rondisk-qt-run");
    std::string problem;
    screen_ = rd::qt::createScreen(argc_, argv_, &problem);
    if (!screen_) {
      unavailable = "no Qt screen on Xvfb: " + problem;
      return;
    }
    rd::setScreen(screen_.get());
    trayer_ = start({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "64",
                     "--heighttype", "pixel", "--height", "32", "--SetDockType", "true"});
    QElapsedTimer waited;
    waited.start();
    while (trayer_ > 0 && !QSystemTrayIcon::isSystemTrayAvailable() && waited.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) unavailable = "trayer did not start a notification area";
  }

  void TearDown() override {
    rd::setScreen(nullptr);
    screen_.reset();
    stop(trayer_);
    stop(xvfb_);
    runtime_.reset();
  }

 private:
  pid_t xvfb_ = -1;
  pid_t trayer_ = -1;
  int argc_ = 1;
  char name_[16] = "qt_tray_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<rd::Screen> screen_;
  std::unique_ptr<rd::test::RuntimeDir> runtime_;
};

TrayEnvironment* TrayEnvironment::instance = nullptr;

// The icon's green pixels on the X screen where the tray host shows it.
int greenPixelsOfIcon() {
  QSystemTrayIcon* icon = rd::qt::trayIconOf(windowNamed("player"), 1);
  if (!icon || !icon->isVisible()) return 0;
  QRect place = icon->geometry();
  if (place.isEmpty() || place.top() < 100) return 0;  // not in the panel yet
  QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage();
  int green = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      QColor c = shown.pixelColor(x, y);
      green += c.green() > 120 && c.red() < 100 && c.blue() < 100;
    }
  return green;
}
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new TrayEnvironment);

TEST(TrayOnX, TheIconShowsAndALeftClickOpensItsMenu) {
  if (!TrayEnvironment::instance->unavailable.empty()) GTEST_SKIP() << TrayEnvironment::instance->unavailable;
  Session session;
  session.setting("Tray", "YES");
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  session.run({
      // The tray host takes the icon in (it then sits in the panel at the bottom) and
      // it shows the program's picture: a dark grey box with a green display.
      until([] { return greenPixelsOfIcon() > 4; }, "the icon shows in the notification area"),
      act([] {
        QSystemTrayIcon* icon = rd::qt::trayIconOf(windowNamed("player"), 1);
        EXPECT_EQ(icon->toolTip(), "Kind of Blue by Miles Davis");
        QRect place = icon->geometry();
        savePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(place.adjusted(-40, -8, 8, 8)),
                    "tray-icon-xvfb");
        // A real click of the X server's mouse on the icon.
        QPoint middle = place.center();
        pid_t click = start({"xdotool", "mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click", "1"});
        if (click <= 0 || !waitExit(click, 5000)) {
          std::fprintf(stderr, "xdotool could not click; the click is given to the icon directly\n");
          emit icon->activated(QSystemTrayIcon::Trigger);
        }
      }),
      until([] { return rd::qt::openMenu() != nullptr && rd::qt::openMenu()->isVisible(); }, "the tray menu opens"),
      act([] {
        savePicture(rd::qt::openMenu()->grab().toImage(), "tray-menu-xvfb");
        EXPECT_EQ(menuTexts().size(), 7);
        EXPECT_TRUE(chooseInMenu("&Exit"));
      }),
  });
  EXPECT_TRUE(session.sawEvent("tray delete"));
  EXPECT_TRUE(session.sawEvent("dialog end player IDOK"));
}

}  // namespace
}  // namespace qttest
