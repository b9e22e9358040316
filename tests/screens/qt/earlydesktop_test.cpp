// The screen's size and work area read before Qt starts are those Qt gives once it runs,
// on a real X server (Xvfb) with and without a work area, and none is read where Qt would
// scale. Skipped where Xvfb cannot start.
#include "screens/qt/earlydesktop.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/environment.h"

// Starts a private X server for a test, points the program's environment at it and compares what
// is read from the server before Qt runs with what Qt reports later. Properties of the root
// window, set by a short-lived client, play the part of a window manager or of xrdb. The order
// matters in the first test: both early readings are made before QApplication exists. The clipping
// of the work area is tested on plain numbers, without a server.
extern char** environ;
// LeakSanitizer looks this function up by its name, so it needs C linkage and a place outside the
// unnamed namespace. Leaks with libdbus in their stack are then not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Owns the server process for as long as the object lives. An empty display means that it did not
// start, and the tests skip on that. Clients must be gone first: the QApplication is declared
// after it and so destroyed before it.
struct Xvfb {
  pid_t pid = -1;
  std::string display;
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // With -displayfd the server picks a free display number itself and writes it to the pipe once
    // it is ready, so parallel runs do not collide and no waiting time has to be guessed.
    std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-screen", "0", "1024x768x24",
                                  "-nolisten", "tcp"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not be changed or grow from here
    // until the spawn. The closing null ends the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pid is not to be relied on after a failed spawn, so it goes back to -1, the mark for no
    // process.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end must be closed before reading: otherwise a server that dies early
    // would leave the pipe open, and the loop would wait out its ten seconds instead of seeing the
    // end.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (pid > 0 && poll(&p, 1, 10000) > 0) {
      char c;
      // The number ends at the line feed. The server's answer \"7\" and a line feed gives the
      // display \":7\"; a server that ends without a word leaves it empty.
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~Xvfb() {
    // More than a shortcut: kill() with -1 would signal every process the user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Waits for the process to end, so that no zombie is left behind.
    waitpid(pid, nullptr, 0);
  }
};

// Sets a property of the root window as a window manager or xrdb would (the server runs
// with -noreset: it would forget it when this last client leaves).
void setRootProperty(const std::string& display, const char* name, xcb_atom_t type, int format,
                     const void* data, std::uint32_t length) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The 0 has the server create the atom if nobody has used the name yet, as on a fresh server.
  auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  // The length counts items of the given format and not bytes: 8 for eight numbers of 32 bits, the
  // string's size for text of 8 bits.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, reply->atom, type, static_cast<uint8_t>(format), length, data);
  std::free(reply);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the change is made
  xcb_disconnect(c);
}

// Adds the width and height because QRect's right() and bottom() are the last pixels inside, while
// a RECT ends one past them: left 0 and width 1000 give 1000, not 999.
RECT rectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

void expectSame(const RECT& a, const RECT& b) {
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.bottom, b.bottom);
}

TEST(EarlyDesktop, IsWhatQtGivesOnceItRuns) {
  Xvfb x;
  if (x.display.empty()) GTEST_SKIP() << "Xvfb did not start";
  rd::setVariable(&rd::Environment::display, x.display);
  rd::setVariable(&rd::Environment::qtPlatform, "xcb");

  // Without a work area, the whole screen.
  auto bare = rd::qt::earlyDesktop();
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->size.cx, 1024);
  EXPECT_EQ(bare->size.cy, 768);
  expectSame(bare->workArea, RECT{0, 0, 1024, 768});

  // A panel at the top, the property as a window manager with two desktops sets it.
  const std::uint32_t area[] = {0, 30, 1000, 700, 0, 0, 1024, 768};
  setRootProperty(x.display, "_NET_WORKAREA", XCB_ATOM_CARDINAL, 32, area, 8);
  auto early = rd::qt::earlyDesktop();
  ASSERT_TRUE(early);
  // The first four numbers are the first desktop's x, y, width and height, so the bottom is 30 +
  // 700 = 730. The second desktop's full screen must not be taken.
  expectSame(early->workArea, RECT{0, 30, 1000, 730});

  // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // variables declared before it.
  int argc = 1;
  char name[] = "earlydesktop_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen);
  expectSame(early->workArea, rectOf(screen->availableGeometry()));
  EXPECT_EQ(early->size.cx, screen->geometry().width());
  EXPECT_EQ(early->size.cy, screen->geometry().height());
}

TEST(EarlyDesktop, NoneWhereQtWouldScaleOrIsNotOnX) {
  Xvfb x;
  if (x.display.empty()) GTEST_SKIP() << "Xvfb did not start";
  rd::setVariable(&rd::Environment::display, x.display);
  rd::setVariable(&rd::Environment::qtPlatform, "xcb");
  const std::string at96 = "Xft.antialias:\t1\nXft.dpi:\t96\n";
  setRootProperty(x.display, "RESOURCE_MANAGER", XCB_ATOM_STRING, 8, at96.data(), static_cast<std::uint32_t>(at96.size()));
  EXPECT_TRUE(rd::qt::earlyDesktop()) << "96 DPI is Qt's own scale";
  const std::string at144 = "Xft.dpi:\t144\n";
  // Replaces the earlier text on the same server. 144 DPI is one and a half times 96, where Qt
  // would scale.
  setRootProperty(x.display, "RESOURCE_MANAGER", XCB_ATOM_STRING, 8, at144.data(), static_cast<std::uint32_t>(at144.size()));
  EXPECT_FALSE(rd::qt::earlyDesktop());
  rd::setVariable(&rd::Environment::qtPlatform, "offscreen");
  EXPECT_FALSE(rd::qt::earlyDesktop());
}

TEST(EarlyDesktop, TheWorkAreaStaysOnTheScreen) {
  struct Case {
    const char* name;
    std::vector<unsigned> values;
    // No value means that no desktop at all is expected, which is different from the whole screen.
    std::optional<RECT> area;
  };
  // Position plus size gives the far edges, cut at the screen: 100 + 900 = 1000 becomes 800 across
  // and 600 down. An area starting at column 800 of an 800 wide screen has no column left.
  const Case cases[] = {
      {"none", {}, RECT{0, 0, 800, 600}},
      {"fewer than four values", {0, 20, 800}, RECT{0, 0, 800, 600}},
      {"inside", {10, 20, 700, 500}, RECT{10, 20, 710, 520}},
      {"past the right and bottom edges", {100, 100, 900, 900}, RECT{100, 100, 800, 600}},
      {"nothing left", {800, 0, 100, 600}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing property is passed as a null pointer with a count of 0, which an empty vector's
    // data() need not give.
    auto d = rd::qt::desktopFrom(SIZE{800, 600}, c.values.empty() ? nullptr : c.values.data(),
                                 static_cast<int>(c.values.size()), "");
    // Must stop the test on a difference, as the next line reads the expected area whenever there
    // is a result.
    ASSERT_EQ(d.has_value(), c.area.has_value());
    if (d) expectSame(d->workArea, *c.area);
  }
}

}  // namespace
