// The program's windows under a real window manager: openbox on Xvfb, which wm.sh starts
// before this program. What each window asks of the manager is read back with xprop,
// the user's clicks and keys come from xdotool and the manager's close requests from
// wmctrl: the hints of each window, a close on the About box and on the player, clicks
// and close requests that reach a disabled player, a modal group minimised together,
// the task-bar entries, and the system menu by a right click. With an AT-SPI bus, what
// Qt's accessibility bridge is told.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/environment.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "scenario/scripted.h"
#include "screens/qt/qtview.h"
#include "session.h"
#include "testscreen.h"

// Qt on X talks to D-Bus, whose library keeps an allocation to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace qttest {
namespace {

class ManagerEnvironment final : public ScreenEnvironment {
 public:
  ManagerEnvironment() : ScreenEnvironment("qt_wm_tests", "rondisk-wm-run") {}
  void SetUp() override {
    if (rd::environment().display.empty()) return;
    rd::setVariable(&rd::Environment::qtPlatform, "xcb");
    rd::setVariable(&rd::Environment::waylandDisplay, "");
    ScreenEnvironment::SetUp();
  }
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ManagerEnvironment);

// What a command prints.
std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

void command(const std::string& line) { EXPECT_EQ(std::system((line + " >/dev/null 2>&1").c_str()), 0) << line; }

// The X window of a top-level window, as xprop and wmctrl name it.
std::string xid(HWND window) {
  QWidget* w = widget(window);
  char id[32];
  std::snprintf(id, sizeof id, "0x%llx", w ? static_cast<unsigned long long>(w->winId()) : 0ULL);
  return id;
}

std::string xprop(HWND window, const std::string& property) {
  return output("xprop -len 64 -id " + xid(window) + " " + property + " 2>&1");
}

bool hasAtom(HWND window, const std::string& property, const std::string& atom) {
  std::string text = xprop(window, property) + ",";
  return text.find(" " + atom + ",") != std::string::npos || text.find(" " + atom + "\n") != std::string::npos;
}

// The window ids a root property lists ("window id # 0x400006, 0x400010").
std::vector<std::string> rootWindows(const std::string& property) {
  std::string text = output("xprop -root " + property);
  std::vector<std::string> out;
  size_t at = text.find('#');
  if (at == std::string::npos) return out;
  std::istringstream in(text.substr(at + 1));
  for (std::string id; in >> id;) {
    if (id.back() == ',') id.pop_back();
    out.push_back(id);
  }
  return out;
}

std::string activeX() {
  auto ids = rootWindows("_NET_ACTIVE_WINDOW");
  return ids.empty() ? std::string() : ids.front();
}

// The manager has taken the window on (framed it, listed it) and shows it.
bool managed(HWND window) {
  QWidget* w = widget(window);
  if (!w || !w->isVisible()) return false;
  auto clients = rootWindows("_NET_CLIENT_LIST");
  return std::find(clients.begin(), clients.end(), xid(window)) != clients.end() &&
         xprop(window, "WM_STATE").find("Normal") != std::string::npos;
}

bool iconic(HWND window) { return xprop(window, "WM_STATE").find("Iconic") != std::string::npos; }

// The program's windows that the task bar lists: managed, and not skipping it.
std::set<std::string> taskBarEntries() {
  std::set<std::string> ours;
  for (HWND h : rd::user::topLevelWindows())
    if (widget(h) && widget(h)->isVisible()) ours.insert(xid(h));
  std::set<std::string> out;
  for (const auto& id : rootWindows("_NET_CLIENT_LIST")) {
    if (!ours.count(id)) continue;
    if (output("xprop -id " + id + " _NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos) out.insert(id);
  }
  return out;
}

// The functions a window asks the manager for (_MOTIF_WM_HINTS), all when it names none.
constexpr unsigned kMwmMinimize = 0x8, kMwmMaximize = 0x10, kMwmClose = 0x20;
unsigned motifFunctions(HWND window) {
  std::string text = xprop(window, "_MOTIF_WM_HINTS");
  unsigned flags = 0, functions = 0;
  size_t at = text.find("= ");
  if (at == std::string::npos || std::sscanf(text.c_str() + at + 2, "%x, %x", &flags, &functions) != 2 || !(flags & 1))
    return ~0u;
  return functions;
}

bool hasIcon(HWND window) {
  return output("xprop -id " + xid(window) + " _NET_WM_ICON | head -c 200").find("Icon (") != std::string::npos;
}

// The middle of a widget on the X screen.
QPoint middleOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

void pointerClick(QPoint at, int button = 1) {
  command("xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click " +
          std::to_string(button));
}

void clickControl(const std::string& window, int id, int button = 1) { pointerClick(middleOf(input(window, id)), button); }

// A condition that asks the X server: asked at most every 50 ms.
Step untilX(std::function<bool()> condition, std::string what) {
  auto last = std::make_shared<QElapsedTimer>();
  return until(
      [condition = std::move(condition), last] {
        if (last->isValid() && last->elapsed() < 50) return false;
        last->start();
        return condition();
      },
      std::move(what));
}

Step shown(const std::string& name) {
  return untilX([name] { return activeIs(name) && managed(windowNamed(name)); }, name + " shows, managed");
}

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run by tests/x11/wm.sh)";
  }
};

TEST_F(Manager, TheSplashIsASplashWithoutATaskBarEntry) {
  Session session;
  session.setting("Splash", "YES");
  session.run({
      shown("splash"),
      act([] {
        HWND splash = windowNamed("splash");
        EXPECT_TRUE(hasAtom(splash, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_SPLASH")) << xprop(splash, "_NET_WM_WINDOW_TYPE");
        EXPECT_TRUE(hasAtom(splash, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_TRUE(taskBarEntries().empty());
        EXPECT_TRUE(hasIcon(splash));
      }),
      act([&] { session.clock().set(session.clock().now() + 3000); }),
      shown("player"),
      act([] { clickControl("player", IDC_OFF); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end splash IDOK"));
}

TEST_F(Manager, ThePlayerAloneIsInTheTaskBarAndTheManagersCloseEndsTheAboutBoxAndThePlayer) {
  Session session;
  session.run({
      shown("player"),
      untilX([] { return xprop(windowNamed("player"), "_NET_WM_ALLOWED_ACTIONS").find("MOVE") != std::string::npos; },
             "the manager lists what the player allows"),
      act([] {
        HWND player = windowNamed("player");
        EXPECT_TRUE(hasAtom(player, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"));
        EXPECT_FALSE(hasAtom(player, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_NE(xprop(player, "WM_TRANSIENT_FOR").find("not found"), std::string::npos);
        unsigned functions = motifFunctions(player);
        EXPECT_TRUE(functions & kMwmClose);
        EXPECT_TRUE(functions & kMwmMinimize);
        EXPECT_FALSE(functions & kMwmMaximize);
        EXPECT_FALSE(hasAtom(player, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_TRUE(hasIcon(player));
        std::string geometry = output("xwininfo -id " + xid(player));
        EXPECT_NE(geometry.find("Width: 365\n"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("Height: 47\n"), std::string::npos) << geometry;
        clickControl("player", IDC_INFO);
      }),
      shown("about"),
      act([] {
        HWND about = windowNamed("about");
        HWND player = windowNamed("player");
        EXPECT_TRUE(hasAtom(about, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
        EXPECT_TRUE(hasAtom(about, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_NE(xprop(about, "WM_TRANSIENT_FOR").find(xid(player)), std::string::npos);
        // No WS_SYSMENU: no close box asked for; DS_MODALFRAME: no minimise or maximise.
        EXPECT_EQ(motifFunctions(about) & (kMwmClose | kMwmMinimize | kMwmMaximize), 0u);
        EXPECT_TRUE(hasIcon(about));
        EXPECT_EQ(taskBarEntries(), std::set<std::string>{xid(player)});
        // A click on the disabled player: the About box stays the active window.
        clickControl("player", IDC_PLAY);
      }),
      untilX([] { return activeX() == xid(windowNamed("about")) && activeIs("about"); }, "the About box stays active"),
      act([] { command("wmctrl -i -c " + xid(windowNamed("about"))); }),
      until([] { return !windowNamed("about"); }, "the manager's close ends the About box"),
      untilX([] { return activeX() == xid(windowNamed("player")); }, "the player is active again"),
      act([] { command("wmctrl -i -c " + xid(windowNamed("player"))); }),
  });
  EXPECT_FALSE(session.sawEvent("mci play"));
  EXPECT_TRUE(session.sawEvent("dialog end about IDCANCEL"));
  EXPECT_TRUE(session.sawEvent("dialog end player IDCANCEL"));
}

TEST_F(Manager, ADisabledPlayerPassesClicksAndClosingToCdInfoAndGoesWithItWhenMinimised) {
  Session session;
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  QPoint clicked;
  session.run({
      shown("player"),
      act([&] {
        // The right click on a control of the player, since the manager keeps the title
        // bar's for its own menu.
        clicked = middleOf(input("player", IDC_DISPLAY));
        pointerClick(clicked, 3);
      }),
      until([] { return rd::qt::openMenu() && rd::qt::openMenu()->isVisible(); }, "the system menu opens"),
      act([&] {
        QMenu* menu = rd::qt::openMenu();
        EXPECT_LE((menu->geometry().topLeft() - clicked).manhattanLength(), 2) << "at the pointer";
        for (QAction* a : menu->actions())
          if (a->text() == "&Set Artist and Album name") pointerClick(menu->mapToGlobal(menu->actionGeometry(a).center()));
      }),
      shown("discinfo"),
      act([] {
        HWND info = windowNamed("discinfo");
        HWND player = windowNamed("player");
        EXPECT_TRUE(hasAtom(info, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
        EXPECT_TRUE(hasAtom(info, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_NE(xprop(info, "WM_TRANSIENT_FOR").find(xid(player)), std::string::npos);
        unsigned functions = motifFunctions(info);
        EXPECT_TRUE(functions & kMwmClose);
        EXPECT_EQ(functions & (kMwmMinimize | kMwmMaximize), 0u);
        EXPECT_EQ(taskBarEntries(), std::set<std::string>{xid(player)});
        // The manager's close on the disabled player is ignored; a click on it brings CD
        // Info forward, which takes the keys.
        command("wmctrl -i -c " + xid(player));
        clickControl("player", IDC_TRACKLIST);
      }),
      untilX([] { return activeX() == xid(windowNamed("discinfo")) && activeIs("discinfo"); }, "CD Info stays active"),
      act([] {
        EXPECT_TRUE(windowNamed("player"));
        command("xdotool type --delay 20 Abc");
      }),
      until([] { return static_cast<QLineEdit*>(input("discinfo", IDC_ARTIST))->text().contains("Abc"); },
            "the keys reach CD Info"),
      act([] { command("xdotool windowminimize " + xid(windowNamed("discinfo"))); }),
      untilX([] { return iconic(windowNamed("discinfo")) && iconic(windowNamed("player")); },
             "minimising CD Info takes the player along"),
      act([] {
        EXPECT_FALSE(IsIconic(windowNamed("player")));
        command("wmctrl -i -a " + xid(windowNamed("player")));
      }),
      untilX([] { return managed(windowNamed("discinfo")) && managed(windowNamed("player")); }, "both come back"),
      untilX([] { return activeX() == xid(windowNamed("discinfo")); }, "CD Info is active again"),
      act([] { command("xdotool key Escape"); }),
      shown("player"),
      act([] { clickControl("player", IDC_OFF); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end discinfo IDCANCEL"));
  EXPECT_FALSE(session.sawEvent("dialog end player IDCANCEL"));
}

TEST_F(Manager, AnOwnedMessageBoxHoldsThePlayerAndAnOwnerlessOneHasItsOwnTaskBarEntry) {
  Session session;
  session.faults().setFault({"door-open", MCIERR_HARDWARE, true});
  session.run({
      shown("player"),
      act([] { clickControl("player", IDC_EJECT); }),
      shown("msgbox"),
      act([] {
        HWND box = windowNamed("msgbox");
        HWND player = windowNamed("player");
        EXPECT_EQ(widget(box)->windowTitle(), "Insert disk");
        EXPECT_TRUE(hasAtom(box, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
        EXPECT_NE(xprop(box, "WM_TRANSIENT_FOR").find(xid(player)), std::string::npos);
        EXPECT_EQ(taskBarEntries(), std::set<std::string>{xid(player)});
        command("wmctrl -i -c " + xid(player));
        clickControl("player", IDC_TRACKLIST);
      }),
      untilX([] { return activeX() == xid(windowNamed("msgbox")) && activeIs("msgbox"); }, "the message box stays active"),
      act([] { command("wmctrl -i -c " + xid(windowNamed("msgbox"))); }),
      until([] { return !windowNamed("msgbox"); }, "the manager's close ends the message box"),
      shown("player"),
      act([] { clickControl("player", IDC_EJECT); }),
      until([&] { return session.drive().doorOpen(); }, "the door opens"),
      act([] { clickControl("player", IDC_PLAY); }),
      shown("msgbox"),
      act([] {
        HWND box = windowNamed("msgbox");
        HWND player = windowNamed("player");
        EXPECT_EQ(widget(box)->windowTitle(), "Error");
        EXPECT_NE(xprop(box, "WM_TRANSIENT_FOR").find("not found"), std::string::npos);
        EXPECT_FALSE(hasAtom(box, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_TRUE(hasIcon(box));
        EXPECT_EQ(taskBarEntries(), (std::set<std::string>{xid(player), xid(box)}));
        // It disables nothing: a click on the player makes the player active.
        EXPECT_TRUE(IsWindowEnabled(player));
        clickControl("player", IDC_TRACKLIST);
      }),
      untilX([] { return activeX() == xid(windowNamed("player")) && GetActiveWindow() == windowNamed("player"); },
             "the player takes the click"),
      act([] { command("wmctrl -i -c " + xid(windowNamed("msgbox"))); }),
      until([] { return !windowNamed("msgbox"); }, "the manager's close ends the message box"),
      shown("player"),
      act([] { clickControl("player", IDC_OFF); }),
  });
  EXPECT_TRUE(session.sawEvent("msgbox \"No audio CD detected !\""));
  EXPECT_TRUE(session.sawEvent("msgbox \"Audio CD not detected !\""));
}

// What Qt's accessibility bridge would pass to assistive technology.
std::vector<std::pair<QAccessible::Event, QAccessibleInterface*>> announced;
void record(QAccessibleEvent* event) { announced.emplace_back(event->type(), event->accessibleInterface()); }

bool wasAnnounced(QAccessible::Event type, const std::string& window, int id) {
  QAccessibleInterface* about = QAccessible::queryAccessibleInterface(input(window, id));
  for (const auto& [t, i] : announced)
    if (t == type && i == about) return true;
  return false;
}

TEST_F(Manager, AssistiveTechnologyHearsOfTheFocusAStateAndASelectionChanging) {
  // Qt's bridge is active where an AT-SPI bus runs (wm.sh starts one).
  if (!QAccessible::isActive()) GTEST_SKIP() << "no AT-SPI bus: Qt's accessibility is not active";
  announced.clear();
  QAccessible::installUpdateHandler(record);
  Session session;
  session.run({
      shown("player"),
      until([] { return GetFocus() == control("player", IDC_TRACKLIST); }, "the track list has the focus"),
      act([] { command("xdotool key Tab"); }),
      until([] { return wasAnnounced(QAccessible::Focus, "player", IDC_DISPLAY); }, "Tab: the display's focus is announced"),
      act([] { clickControl("player", IDC_REPEAT); }),
      until([] { return wasAnnounced(QAccessible::StateChanged, "player", IDC_REPEAT); }, "Repeat's check is announced"),
      act([] {
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(input("player", IDC_REPEAT))->state().checked);
        scripted::clickLine(control("player", IDC_TRACKLIST), 2, false);
      }),
      until(
          [] {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(input("player", IDC_TRACKLIST));
            for (const auto& [t, i] : announced)
              if (t == QAccessible::Selection && i && i->parent() == list && i->text(QAccessible::Name) == "Track 3")
                return static_cast<bool>(i->state().selected);
            return false;
          },
          "the selected line is announced"),
      act([] { clickControl("player", IDC_OFF); }),
  });
  QAccessible::installUpdateHandler(nullptr);
}

}  // namespace
}  // namespace qttest
