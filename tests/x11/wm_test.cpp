// The program's windows under a real window manager: openbox on Xvfb, which wm.sh starts
// before this program. What each window asks of the manager is read back with xprop,
// the user's clicks and keys come from xdotool and the manager's close requests from
// wmctrl: the hints of each window, a close on the About box and on the player, clicks
// and close requests that reach a disabled player, a modal group minimised together,
// the task-bar entries, and the system menu by a right click. With an AT-SPI bus, what
// Qt's accessibility bridge is told.
#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <algorithm>
#include <csignal>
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

// Registered while statics are initialised, so before the tests run; googletest owns the object
// and deletes it.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ManagerEnvironment);

// What a command prints.
std::string output(const std::string& command) {
  std::string out;
  // The shell runs the line, so pipes and redirections work in it. The exit status is dropped and
  // a pipe that fails to open gives an empty string, so callers judge by the text alone.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Blocks until the command has ended. A non-zero exit fails the test with the line as its message,
// but does not stop it.
void command(const std::string& line) { EXPECT_EQ(std::system((line + " >/dev/null 2>&1").c_str()), 0) << line; }

// The X window of a top-level window, as xprop and wmctrl name it.
std::string xid(HWND window) {
  QWidget* w = widget(window);
  char id[32];
  // Lower-case hex without padding is how xprop prints ids in the root lists, so ids can be
  // compared as strings: 4194310 becomes 0x400006. A window without a widget gives 0x0.
  std::snprintf(id, sizeof id, "0x%llx", w ? static_cast<unsigned long long>(w->winId()) : 0ULL);
  return id;
}

std::string xprop(HWND window, const std::string& property) {
  return output("xprop -len 64 -id " + xid(window) + " " + property + " 2>&1");
}

bool hasAtom(HWND window, const std::string& property, const std::string& atom) {
  // Matches whole names only: an atom has a space before it and a comma or line end after it, so
  // _NET_WM_STATE is not found inside _NET_WM_STATE_SKIP_TASKBAR. The added comma closes a last
  // entry that has no line end.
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
  // Tested first because it costs next to nothing, while each question below starts an xprop
  // process.
  if (!w || !w->isVisible()) return false;
  auto clients = rootWindows("_NET_CLIENT_LIST");
  // A minimised window stays in the client list, so only WM_STATE tells that it is shown.
  return std::find(clients.begin(), clients.end(), xid(window)) != clients.end() &&
         xprop(window, "WM_STATE").find("Normal") != std::string::npos;
}

// Asks for the state the manager keeps, which may be Iconic while IsIconic is false, as for a
// player minimised along with its dialog.
bool iconic(HWND window) { return xprop(window, "WM_STATE").find("Iconic") != std::string::npos; }

// The program's windows that the task bar lists: managed, and not skipping it.
std::set<std::string> taskBarEntries() {
  std::set<std::string> ours;
  // Collected first, because the manager's list can also hold windows of other programs on the
  // display.
  for (HWND h : rd::user::topLevelWindows())
    if (widget(h) && widget(h)->isVisible()) ours.insert(xid(h));
  std::set<std::string> out;
  for (const auto& id : rootWindows("_NET_CLIENT_LIST")) {
    if (!ours.count(id)) continue;
    // No length limit here, so a long state list cannot hide the atom and make a skipping window
    // count as an entry.
    if (output("xprop -id " + id + " _NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos) out.insert(id);
  }
  return out;
}

// The functions a window asks the manager for (_MOTIF_WM_HINTS), all when it names none.
constexpr unsigned kMwmMinimize = 0x8, kMwmMaximize = 0x10, kMwmClose = 0x20;
// The first number holds flags, and its lowest bit says that the second, the functions, is valid.
// For "= 0x3, 0x2c" the result is 0x2c: minimise (0x8) and close (0x20) are asked for, maximise
// (0x10) is not. With the property or that bit missing all bits are set, so a test for any
// function is true.
unsigned motifFunctions(HWND window) {
  std::string text = xprop(window, "_MOTIF_WM_HINTS");
  unsigned flags = 0, functions = 0;
  size_t at = text.find("= ");
  if (at == std::string::npos || std::sscanf(text.c_str() + at + 2, "%x, %x", &flags, &functions) != 2 || !(flags & 1))
    return ~0u;
  return functions;
}

bool hasIcon(HWND window) {
  // xprop draws an icon as text, which can be very long; the heading with "Icon (" is near the
  // start, so 200 bytes are enough.
  return output("xprop -id " + xid(window) + " _NET_WM_ICON | head -c 200").find("Icon (") != std::string::npos;
}

// The middle of a widget on the X screen.
QPoint middleOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// A click held `holdMillis` as a person holds it, or at once.
void pointerClick(QPoint at, int button = 1, int holdMillis = 0) {
  std::string move = "xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y());
  std::string b = std::to_string(button);
  if (holdMillis == 0) {
    command(move + " click " + b);
    return;
  }
  // In the background: the program must see the press before the release comes.
  command("(" + move + " mousedown " + b + " sleep " + std::to_string(holdMillis / 1000.0) + " mouseup " + b + ") &");
}

void clickControl(const std::string& window, int id, int button = 1) { pointerClick(middleOf(input(window, id)), button); }

// Lets `millis` of real time pass, the program running.
Step pause(int millis) {
  auto since = std::make_shared<QElapsedTimer>();
  return until(
      [since, millis] {
        if (!since->isValid()) since->start();
        return since->elapsed() >= millis;
      },
      "a pause");
}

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

// Waits for both sides: the window is active in the program, and the manager has it listed and
// shown. Clicks sent earlier could miss it.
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
  // The list is built in full before run is entered, so windows have to be looked up inside the
  // lambdas, as each step runs.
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
        // The step before waited for this property to list MOVE; an absent list would pass this
        // check without showing anything.
        EXPECT_FALSE(hasAtom(player, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_TRUE(hasIcon(player));
        std::string geometry = output("xwininfo -id " + xid(player));
        // The size without the manager's frame, since the id names the program's own window. The
        // line end keeps 365 from matching 3650.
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
  // A close by the manager ends a dialog as Cancel, for the About box even though it asks for no
  // close box.
  EXPECT_TRUE(session.sawEvent("dialog end about IDCANCEL"));
  EXPECT_TRUE(session.sawEvent("dialog end player IDCANCEL"));
}

TEST_F(Manager, ADisabledPlayerPassesClicksAndClosingToCdInfoAndGoesWithItWhenMinimised) {
  Session session;
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  // Set in one step and read in a later one, so it lives outside the lambdas, which hold it by
  // reference.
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
        // Checked only after the wait above, by which time the close request has had the chance to
        // take effect.
        EXPECT_TRUE(windowNamed("player"));
        command("xdotool type --delay 20 Abc");
      }),
      until([] { return static_cast<QLineEdit*>(input("discinfo", IDC_ARTIST))->text().contains("Abc"); },
            "the keys reach CD Info"),
      act([] { command("xdotool windowminimize " + xid(windowNamed("discinfo"))); }),
      untilX([] { return iconic(windowNamed("discinfo")) && iconic(windowNamed("player")); },
             "minimising CD Info takes the player along"),
      act([] {
        // The manager minimised the player along with CD Info; the program's own state for it has
        // not changed.
        EXPECT_FALSE(IsIconic(windowNamed("player")));
        // Activates the player, not CD Info: as the player is still disabled, the activation has
        // to end at its popup.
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
// Pointers are kept, not copies; Qt caches one interface per object, so comparing them later finds
// the same control.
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

// Where X has a window now (its client area, which is the platform's window rectangle,
// since the manager draws the frame).
QRect xGeometry(HWND window) {
  std::string info = output("xwininfo -id " + xid(window));
  auto number = [&](const std::string& label) {
    size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
  };
  return QRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"), number("Height:"));
}

QRect rectOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// The platform knows where the window is, and X has it there.
bool placedAsX(HWND window) { return window && rectOf(window) == xGeometry(window); }

QImage wholeScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// The user drags the player by its title bar (the manager's), by `by`.
void dragTitle(HWND window, QPoint by) {
  QRect r = xGeometry(window);
  QPoint from(r.x() + 60, r.y() - 8);
  QPoint to = from + by;
  command("xdotool mousemove --sync " + std::to_string(from.x()) + " " + std::to_string(from.y()) + " mousedown 1 mousemove --sync " +
          std::to_string(from.x() + by.x() / 2) + " " + std::to_string(from.y() + by.y() / 2) + " mousemove --sync " +
          std::to_string(to.x()) + " " + std::to_string(to.y()) + " sleep 0.2 mouseup 1");
}

// A dialog opens from the player's client area (its template is at 0,0), on the screen.
void expectAtThePlayer(const std::string& name) {
  HWND dialog = windowNamed(name);
  QRect player = rectOf(windowNamed("player")), r = rectOf(dialog);
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QPoint want(std::clamp(player.x(), screen.left(), screen.right() + 1 - r.width()),
              std::clamp(player.y(), screen.top(), screen.bottom() + 1 - r.height()));
  EXPECT_EQ(r.topLeft(), want) << name << " at " << text(r) << ", the player at " << text(player);
  EXPECT_EQ(text(xGeometry(dialog)), text(r)) << name;
}

// After the user drags the player, the platform knows where it is: its dialogs and its
// system menu open where it now stands, and GetWindowRect says so.
TEST_F(Manager, AfterTheUserMovesThePlayerItsDialogsAndSystemMenuOpenWhereItIs) {
  Session session;
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  QRect start;
  auto dialogStep = [](const std::string& name) {
    return act([name] {
      expectAtThePlayer(name);
      savePicture(wholeScreen(), "moved-player-" + name);
      command("xdotool key Escape");
    });
  };
  session.run({
      shown("player"),
      untilX([] { return placedAsX(windowNamed("player")); }, "the platform has the player where X has it"),
      act([&] {
        start = rectOf(windowNamed("player"));
        dragTitle(windowNamed("player"), QPoint(-250, -280));
      }),
      untilX([&] { return placedAsX(windowNamed("player")) && rectOf(windowNamed("player")).x() < start.x() - 200; },
             "the platform hears of the drag"),
      act([&] {
        QRect r = rectOf(windowNamed("player"));
        EXPECT_EQ(r.size(), start.size());
        RECT client;
        GetClientRect(windowNamed("player"), &client);
        EXPECT_EQ(QSize(client.right, client.bottom), start.size());
        // Alt+Space's menu (the manager keeps the key; the platform hears it as Alt+Space)
        // opens below the caption, which the manager draws above the client area.
        EXPECT_TRUE(rd::input::openSystemMenu(windowNamed("player")));
      }),
      until([] { return rd::qt::openMenu() && rd::qt::openMenu()->isVisible(); }, "the system menu opens"),
      act([] {
        EXPECT_EQ(rd::qt::openMenu()->geometry().topLeft(), rectOf(windowNamed("player")).topLeft());
        command("xdotool key Escape");
      }),
      until([] { return !rd::qt::openMenu(); }, "the menu closes"),
      act([] { clickControl("player", IDC_INFO); }),
      shown("about"),
      dialogStep("about"),
      shown("player"),
      act([] { EXPECT_TRUE(rd::input::systemMenuChoice(windowNamed("player"), IDM_OPTIONS)); }),
      shown("settings"),
      dialogStep("settings"),
      shown("player"),
      act([] { EXPECT_TRUE(rd::input::systemMenuChoice(windowNamed("player"), IDM_DISCINFO)); }),
      shown("discinfo"),
      dialogStep("discinfo"),
      shown("player"),
      act([] { clickControl("player", IDC_OFF); }),
  });
}

// Stay on top is the manager's above state on the same X window: it keeps its place and
// its task-bar entry.
TEST_F(Manager, StayOnTopIsSetAndClearedOnTheSameWindowWhereItStands) {
  Session session;
  std::string id;
  QRect at;
  auto toggle = [](bool on) {
    return std::vector<Step>{
        act([] { EXPECT_TRUE(rd::input::systemMenuChoice(windowNamed("player"), IDM_OPTIONS)); }),
        shown("settings"),
        act([on] {
          EXPECT_NE(IsDlgButtonChecked(windowNamed("settings"), IDC_STAY_ON_TOP) == BST_CHECKED, on);
          clickControl("settings", IDC_STAY_ON_TOP);
        }),
        until([on] { return (IsDlgButtonChecked(windowNamed("settings"), IDC_STAY_ON_TOP) == BST_CHECKED) == on; },
              "the box is ticked or not"),
        act([] { clickControl("settings", IDOK); }),
        shown("player"),
    };
  };
  std::vector<Step> steps{
      shown("player"),
      act([] { command("xdotool windowmove --sync " + xid(windowNamed("player")) + " 40 90"); }),
      untilX([] { return placedAsX(windowNamed("player")) && rectOf(windowNamed("player")).x() < 100; }, "the player moves"),
      act([&] {
        id = xid(windowNamed("player"));
        at = rectOf(windowNamed("player"));
      }),
  };
  for (auto& s : toggle(true)) steps.push_back(std::move(s));
  steps.push_back(untilX([] { return hasAtom(windowNamed("player"), "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }, "the player is above"));
  steps.push_back(act([&] {
    HWND player = windowNamed("player");
    EXPECT_EQ(xid(player), id);
    EXPECT_EQ(text(rectOf(player)), text(at));
    EXPECT_EQ(text(xGeometry(player)), text(at));
    EXPECT_EQ(taskBarEntries(), std::set<std::string>{id});
  }));
  for (auto& s : toggle(false)) steps.push_back(std::move(s));
  steps.push_back(untilX([] { return !hasAtom(windowNamed("player"), "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }, "the player is not above"));
  steps.push_back(act([&] {
    HWND player = windowNamed("player");
    EXPECT_EQ(xid(player), id);
    EXPECT_EQ(text(xGeometry(player)), text(at));
    clickControl("player", IDC_OFF);
  }));
  session.run(std::move(steps));
  EXPECT_TRUE(session.sawEvent("topmost yes"));
}

TEST_F(Manager, APlayerThatStartsOnTopIsMappedAbove) {
  Session session;
  session.setting("StayOnTop", "YES");
  session.run({
      shown("player"),
      untilX([] { return hasAtom(windowNamed("player"), "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }, "the player is above"),
      act([] {
        EXPECT_FALSE(hasAtom(windowNamed("player"), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
        clickControl("player", IDC_OFF);
      }),
  });
}

// The system menu's Move hands the player to the manager's keyboard move: the arrows move
// the window, Enter ends the move, and neither reaches the player.
TEST_F(Manager, TheSystemMenusMoveIsTheManagersKeyboardMove) {
  Session session;
  QRect start;
  int selected = -1;
  session.run({
      shown("player"),
      act([&] {
        start = rectOf(windowNamed("player"));
        selected = static_cast<int>(SendMessageA(control("player", IDC_TRACKLIST), LB_GETCURSEL, 0, 0));
        pointerClick(middleOf(input("player", IDC_DISPLAY)), 3);
      }),
      until([] { return rd::qt::openMenu() && rd::qt::openMenu()->isVisible(); }, "the system menu opens"),
      act([] {
        QMenu* menu = rd::qt::openMenu();
        for (QAction* a : menu->actions())
          if (a->text() == "&Move") pointerClick(menu->mapToGlobal(menu->actionGeometry(a).center()));
      }),
      until([] { return !rd::qt::openMenu(); }, "the menu closes"),
      act([] { command("sleep 0.3; xdotool key --delay 30 Right Right Right Right Right Down Down Down Return"); }),
      untilX([&] { return placedAsX(windowNamed("player")) && rectOf(windowNamed("player")).x() > start.x(); },
             "the player moves right"),
      act([&] {
        QRect r = rectOf(windowNamed("player"));
        EXPECT_GT(r.y(), start.y());
        EXPECT_EQ(r.size(), start.size());
        EXPECT_EQ(SendMessageA(control("player", IDC_TRACKLIST), LB_GETCURSEL, 0, 0), selected);
        clickControl("player", IDC_OFF);
      }),
  });
  EXPECT_FALSE(session.sawEvent("mci play"));
}

constexpr unsigned kDecorBorder = 0x2, kDecorTitle = 0x8, kDecorMenu = 0x10, kDecorMinimize = 0x20;
constexpr unsigned kMwmMove = 0x4;
// The decorations a window asks for (_MOTIF_WM_HINTS), or ~0 when it names none.
unsigned motifDecorations(HWND window) {
  std::string text = xprop(window, "_MOTIF_WM_HINTS");
  unsigned flags = 0, functions = 0, decorations = 0;
  size_t at = text.find("= ");
  if (at == std::string::npos || std::sscanf(text.c_str() + at + 2, "%x, %x, %x", &flags, &functions, &decorations) != 3 ||
      !(flags & 2))
    return ~0u;
  return decorations;
}

// WM_NORMAL_HINTS' minimum and maximum sizes, as "365 by 47/365 by 47".
std::string sizeLimits(HWND window) {
  std::string text = output("xprop -id " + xid(window) + " WM_NORMAL_HINTS");
  auto after = [&](const std::string& label) {
    size_t at = text.find(label);
    return at == std::string::npos ? std::string("none") : text.substr(at + label.size(), text.find('\n', at) - at - label.size());
  };
  return after("minimum size: ") + "/" + after("maximum size: ");
}

// Each window asks for the functions and decorations its styles give and no more, and a
// window that cannot size has its size as both limits; the manager's full screen on the
// player, offered anyway, gives way at once.
TEST_F(Manager, TheManagerIsAskedForWhatTheStylesGiveAndAFixedWindowStaysItsSize) {
  Session session;
  QRect start;
  session.run({
      shown("player"),
      act([&] {
        HWND player = windowNamed("player");
        start = rectOf(player);
        EXPECT_EQ(motifFunctions(player), kMwmMove | kMwmClose | kMwmMinimize);
        EXPECT_EQ(motifDecorations(player), kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize);
        std::string size = std::to_string(start.width()) + " by " + std::to_string(start.height());
        EXPECT_EQ(sizeLimits(player), size + "/" + size);
        // The manager's full screen, then a request it takes after it: by then the player
        // has given the full screen back.
        command("wmctrl -i -r " + xid(player) + " -b add,fullscreen");
        command("wmctrl -i -r " + xid(player) + " -b add,below");
      }),
      untilX([&] {
        HWND player = windowNamed("player");
        return hasAtom(player, "_NET_WM_STATE", "_NET_WM_STATE_BELOW") &&
               !hasAtom(player, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN") && xGeometry(player).size() == start.size() &&
               placedAsX(player);
      }, "the player stays its size"),
      act([] {
        command("wmctrl -i -r " + xid(windowNamed("player")) + " -b remove,below");
        clickControl("player", IDC_INFO);
      }),
      shown("about"),
      act([] {
        HWND about = windowNamed("about");
        // No system menu: no close box, no menu; a modal frame: no buttons, no sizing.
        EXPECT_EQ(motifFunctions(about), kMwmMove);
        EXPECT_EQ(motifDecorations(about), kDecorBorder | kDecorTitle);
        QRect r = rectOf(about);
        std::string size = std::to_string(r.width()) + " by " + std::to_string(r.height());
        EXPECT_EQ(sizeLimits(about), size + "/" + size);
        EXPECT_FALSE(hasAtom(about, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(hasAtom(about, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE"));
        savePicture(wholeScreen(), "about-decorations");
        command("xdotool key Escape");
      }),
      shown("player"),
      act([] { clickControl("player", IDC_OFF); }),
  });
}

// A notification area (trayer) for a test, ended with it: at the top, away from the tray
// menu, which the program opens near the bottom.
class Trayer {
 public:
  Trayer() {
    std::string pid = output("trayer --edge top --align right --widthtype pixel --width 80 --heighttype pixel --height 24 "
                             ">/dev/null 2>&1 & echo $!");
    pid_ = std::atoi(pid.c_str());
  }
  ~Trayer() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  Trayer(const Trayer&) = delete;
  Trayer& operator=(const Trayer&) = delete;

 private:
  int pid_ = 0;
};

bool listed(HWND window) {
  auto clients = rootWindows("_NET_CLIENT_LIST");
  return std::find(clients.begin(), clients.end(), xid(window)) != clients.end();
}

// The program hides its window on minimising when it keeps an icon in the tray. With no
// notification area (openbox alone) the window would be lost: it stays in the task bar,
// minimised. Once trayer runs, the icon shows there, the window goes to it, and the next
// minimise hides it as the program asks.
TEST_F(Manager, MinimisedToATrayThatIsNotThereTheWindowStaysInTheTaskBarUntilOneComes) {
  if (!output("command -v trayer").size()) GTEST_SKIP() << "trayer is not installed";
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "a notification area runs already";
  Session session;
  session.setting("Tray", "YES");
  std::unique_ptr<Trayer> trayer;
  auto iconShown = [] {
    QSystemTrayIcon* icon = rd::qt::trayIconOf(windowNamed("player"), 1);
    return icon && QSystemTrayIcon::isSystemTrayAvailable() && icon->geometry().width() > 0;
  };
  session.run({
      shown("player"),
      act([] { command("xdotool windowminimize " + xid(windowNamed("player"))); }),
      untilX([] { return iconic(windowNamed("player")) && IsIconic(windowNamed("player")); }, "the player is minimised"),
      act([&] {
        HWND player = windowNamed("player");
        EXPECT_TRUE(IsWindowVisible(player));
        EXPECT_TRUE(listed(player));
        EXPECT_EQ(taskBarEntries(), std::set<std::string>{xid(player)});
        EXPECT_TRUE(session.sawEvent("show player SW_HIDE"));
        // The task bar's click brings it back, as for any minimised window.
        command("wmctrl -i -a " + xid(player));
      }),
      shown("player"),
      act([&] {
        EXPECT_FALSE(IsIconic(windowNamed("player")));
        command("xdotool windowminimize " + xid(windowNamed("player")));
      }),
      untilX([] { return iconic(windowNamed("player")) && IsIconic(windowNamed("player")); }, "minimised again"),
      act([&] { trayer = std::make_unique<Trayer>(); }),
      untilX(iconShown, "trayer shows the icon"),
      untilX([] { return !IsWindowVisible(windowNamed("player")) && !listed(windowNamed("player")); },
             "the player goes to the tray"),
      // A click as a person's, held a while: the menu opens at the release, as the
      // program's WM_LBUTTONUP says, and the release does not close it again.
      act([] { pointerClick(rd::qt::trayIconOf(windowNamed("player"), 1)->geometry().center(), 1, 600); }),
      until([] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }, "the press arrives"),
      act([] { EXPECT_FALSE(rd::qt::openMenu()) << "the menu opened at the press"; }),
      until([] { return rd::qt::openMenu() && rd::qt::openMenu()->isVisible(); }, "the tray menu opens"),
      act([] { EXPECT_FALSE(QGuiApplication::mouseButtons() & Qt::LeftButton); }),
      pause(300),
      act([] { EXPECT_TRUE(rd::qt::openMenu() && rd::qt::openMenu()->isVisible()) << "the release closed the menu"; }),
      act([] { EXPECT_TRUE(chooseInMenu("&Restore...")); }),
      shown("player"),
      act([] { command("xdotool windowminimize " + xid(windowNamed("player"))); }),
      untilX([] { return !IsWindowVisible(windowNamed("player")) && !listed(windowNamed("player")); },
             "minimised, the player is hidden in the tray"),
      act([] { emit rd::qt::trayIconOf(windowNamed("player"), 1)->activated(QSystemTrayIcon::Trigger); }),
      until([] { return rd::qt::openMenu() && rd::qt::openMenu()->isVisible(); }, "the tray menu opens again"),
      act([] { EXPECT_TRUE(chooseInMenu("&Exit")); }),
  });
  EXPECT_TRUE(session.sawEvent("show player minimised: no notification area shows its icon"));
  EXPECT_TRUE(session.sawEvent("show player hidden: its tray icon is shown"));
}

}  // namespace
}  // namespace qttest
