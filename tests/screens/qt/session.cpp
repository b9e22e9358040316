/*
 * Drives the program through scripted steps and gathers what happened for the test to check. The
 * Session constructor points the process-wide environment, clock, registry and paths at fresh
 * ones, so settings and discs must be prepared after it and before run(). run() hands control to
 * AfxWinMain, and a Qt timer ticking inside the program's event loop advances the steps, while
 * trace lines collect in events_. The free functions below look up windows, widgets and menus by
 * name or id, mostly for use inside steps.
 */
#include "session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "afx/app.h"
#include "platform/base/environment.h"
#include "platform/base/trace.h"
#include "platform/kernel/paths.h"
#include "platform/mci/cdaudio.h"
#include "platform/registry/store.h"
#include "screens/qt/qtview.h"
#include "platform/user/view.h"
#include "res/resources.h"
#include "scenario/drivelines.h"

namespace qttest {
namespace {

constexpr const char* kKey = "HKLM\\SOFTWARE\\Kelmora\\Rondisk";

}  // namespace

// Reports done on its first tick, so the action runs exactly once.
Step act(std::function<void()> action) {
  return Step{[action = std::move(action)] {
                action();
                return true;
              },
              "an action"};
}

Step until(std::function<bool()> condition, std::string what) { return Step{std::move(condition), std::move(what)}; }

Session::Session() {
  char pattern[] = "/tmp/rondisk-qt-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) {
    std::perror("rondisk-qt-test: no temporary directory");
    std::abort();
  }
  dir_ = made;
  rd::Environment e = rd::environment();
  e.windowsDir = dir_ + "/windows";
  e.registry = dir_ + "/registry.reg";
  e.configHome = dir_ + "/config";
  e.dataHome = dir_ + "/data";
  e.cacheHome = dir_ + "/cache";
  // The instance marker lives here: each run is the first copy.
  e.runtimeDir = dir_ + "/run";
  mkdir(e.runtimeDir.c_str(), 0700);
  rd::setEnvironment(e);
  mkdir((dir_ + "/windows").c_str(), 0755);
  rd::paths::reset();
  rd::paths::setCurrentDirectory("Z:\\tmp");
  rd::registry::reset();
  rd::mci::resetDevice();
  // Ownership goes to setClock; clock_ is only a borrowed pointer for clock(), so it must not be
  // deleted here.
  auto clock = std::make_unique<rd::ManualClock>();
  clock_ = clock.get();
  rd::setClock(std::move(clock));
  drive_ = std::make_shared<rd::mci::SimDrive>();
  // Wraps the same SimDrive that insert() fills, so a disc put into drive_ is what the device
  // finds behind the faults.
  faults_ = std::make_shared<rd::mci::FaultDrive>(drive_);
  insert({"tracks", "12"});
  faults_->setIdentity("255");
}

Session::~Session() {
  // The listener set in run() captures this, so it must not outlive the session.
  rd::trace::setListener(nullptr);
  rd::mci::setDrive(nullptr);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Session::setting(const std::string& name, const std::string& value) {
  std::vector<BYTE> bytes(value.begin(), value.end());
  // REG_SZ data carries its terminating zero: "YES" is stored as four bytes.
  bytes.push_back(0);
  ASSERT_EQ(rd::registry::put(kKey, name, REG_SZ, bytes), ERROR_SUCCESS);
}

void Session::catalogue(const std::string& title, const std::string& artist, const std::string& genre) {
  const char* ini = "C:\\WINDOWS\\cdplayer.ini";
  // Section FF is the drive's identity 255 in hexadecimal; the two must change together.
  ASSERT_TRUE(WritePrivateProfileStringA("FF", "title", title.c_str(), ini));
  ASSERT_TRUE(WritePrivateProfileStringA("FF", "artist", artist.c_str(), ini));
  ASSERT_TRUE(WritePrivateProfileStringA("FF", "Genre", genre.c_str(), ini));
}

void Session::insert(const std::vector<std::string>& discWords) {
  auto parsed = scenario::parseDiscWords(discWords);
  ASSERT_TRUE(parsed) << parsed.error;
  drive_->setDiscByHand(parsed.value->disc);
}

// Compares only the start of each line, so "dialog open" also matches "dialog open settings".
// Events of earlier runs of this session still count.
bool Session::sawEvent(const std::string& prefix) const {
  for (const auto& e : events_)
    if (e.rfind(prefix, 0) == 0) return true;
  return false;
}

void Session::run(std::vector<Step> steps) {
  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule("Z:\\opt\\rondisk\\rondisk.exe", resources, count);
  rd::mci::setDrive(faults_);
  rd::trace::setListener([this](const std::string& e) { events_.push_back(e); });

  size_t next = 0;
  bool gaveUp = false;
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer ticker;
  ticker.setInterval(2);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (gaveUp) return;
    // At most one step completes per tick, and each completion restarts the clock, so the 10
    // seconds apply to each step and not to the whole script.
    if (next < steps.size() && steps[next].done()) {
      ++next;
      elapsed.restart();
    } else if (next < steps.size() && elapsed.elapsed() > 10000) {
      ADD_FAILURE() << "step " << next + 1 << " of " << steps.size() << " did not come true in time: "
                    << steps[next].what;
      // Silences later ticks and also the check after the program ends, so one stuck step is
      // reported once.
      gaveUp = true;
      PostQuitMessage(0);
    } else if (next == steps.size() && elapsed.elapsed() > 10000) {
      ADD_FAILURE() << "the program did not end after the last step";
      gaveUp = true;
      PostQuitMessage(0);
    }
  });
  ticker.start();
  // A copy, because AfxWinMain takes a writable buffer and cmdLine_ should stay as it was set.
  std::string cmdLine = cmdLine_;
  AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);
  ticker.stop();
  // A quit the program left behind (a run that was told to quit) must not end the next.
  for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) {
  }
  rd::qt::flush();
  // Objects given to deleteLater() would otherwise wait for another event loop; they are destroyed
  // here, before the next run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!gaveUp) {
    EXPECT_EQ(next, steps.size()) << "the program ended before the last step";
  }
  rd::trace::setListener(nullptr);
  rd::mci::setDrive(nullptr);
}

HWND windowNamed(const std::string& name) {
  for (HWND h : rd::user::topLevelWindows())
    if (rd::user::windowName(h) == name) return h;
  return nullptr;
}

bool activeIs(const std::string& name) {
  auto top = rd::user::activeModal();
  return top && top->window && rd::user::windowName(top->window) == name;
}

HWND control(const std::string& window, int id) { return GetDlgItem(windowNamed(window), id); }

std::string savePicture(const QImage& image, const std::string& name) {
  // Worked out on the first call and kept, so a later change of RONDISK_SCREENSHOTS has no effect.
  static std::string dir = [] {
    if (const char* d = std::getenv("RONDISK_SCREENSHOTS"); d && *d) {
      QDir().mkpath(QString::fromLocal8Bit(d));
      return std::string(d);
    }
    // One place for every test program of this user, so that runs do not pile up.
    std::filesystem::path place = std::filesystem::temp_directory_path() / ("rondisk-qt-screenshots-" + std::to_string(getuid()));
    mkdir(place.c_str(), 0700);
    return place.string();
  }();
  std::string path = dir + "/" + name + ".png";
  // A failed save marks the test as failed but lets it go on, and the path is returned either way.
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  return path;
}

}  // namespace qttest

#include <QMenu>
#include <QTest>

namespace qttest {

QWidget* widget(HWND window) { return rd::qt::widgetOf(window); }

QWidget* input(const std::string& window, int id) { return rd::qt::inputWidgetOf(control(window, id)); }

bool shows(const std::string& name) {
  QWidget* w = widget(windowNamed(name));
  return activeIs(name) && w && w->isVisible();
}

QPoint freeSpot(HWND window) {
  QWidget* top = widget(window);
  if (!top) return {};
  for (int y = 1; y < top->height(); ++y)
    for (int x = 1; x < top->width(); ++x) {
      QWidget* at = top->childAt(x, y);
      // childAt() gives the deepest widget at the point. A control sits inside the client area, so
      // its parent is not the top-level widget, while the client area's own parent is.
      if (at && at->parentWidget() == top) return QPoint(x, y);  // the client area itself
    }
  return {};
}

bool chooseInMenu(const QString& text) {
  QMenu* menu = rd::qt::openMenu();
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    // The text must match exactly, mnemonic included: "&Exit", not "Exit".
    if (a->text() != text) continue;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    return true;
  }
  return false;
}

QStringList menuTexts() {
  QStringList out;
  if (QMenu* menu = rd::qt::openMenu())
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

}  // namespace qttest
