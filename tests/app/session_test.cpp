// A logout or Ctrl+C (SIGTERM, SIGINT, SIGHUP) ends the player as its close box does: the
// disc stops and the tray icon goes, whether the player was alone on the screen, under a
// dialog or a menu, or still starting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/mainthread.h"
#include "platform/base/trace.h"
#include "platform/mci/cdaudio.h"
#include "platform/registry/store.h"
#include "platform/shell/tray.h"
#include "platform/user/input.h"
#include "platform/user/sessionend.h"
#include "platform/user/view.h"
#include "support/runplayer.h"

namespace {

std::vector<std::string>& events() {
  static std::vector<std::string> lines;
  return lines;
}

void setting(const char* name, const char* value) {
  std::string text = value;
  std::vector<BYTE> bytes(text.begin(), text.end());
  bytes.push_back(0);
  rd::registry::put("HKLM\\SOFTWARE\\Kelmora\\Rondisk", name, REG_SZ, bytes);
}

// The signal as the desktop sends it; its end reaches the UI thread through our reader.
void signalled(int number) {
  events().clear();
  ASSERT_EQ(raise(number), 0);
  for (int i = 0; i < 5000 && !rd::mainthread::hasPending(); ++i) usleep(1000);
  ASSERT_TRUE(rd::mainthread::hasPending()) << "the signal reached no one";
}

bool said(const std::string& line) {
  for (const auto& e : events())
    if (e.find(line) != std::string::npos) return true;
  return false;
}

// A start stuck in a call that does not return (an open() of a FIFO that no one writes
// to, as a disc given as a FIFO once did) never takes the end from the signal reader:
// the signal then ends the process itself.
TEST(SessionEnd, ASignalEndsAStartThatWaitsInACall) {
  char dir[] = "/tmp/rondisk-stuck-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string fifo = std::string(dir) + "/disc.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      rd::session::catchEndSignals();
      close(ready[1]);
      open(fifo.c_str(), O_RDONLY);  // waits for a writer that never comes
      _exit(0);
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 0) << "the child did not start";
    close(ready[0]);
    kill(child, number);
    // A bound, so that a child that stays does not hold the suite.
    int status = 0;
    int waited = 0;
    while (waitpid(child, &status, WNOHANG) == 0 && waited < 60000) {
      usleep(20000);
      waited += 20;
    }
    if (waited >= 60000) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the signal did not end the process";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << "status " << status;
  }
  std::filesystem::remove_all(dir);
}

// Qt ends the process with exit(1) when its X server goes, while the signal reader runs:
// the process ends with that status rather than aborting in the reader's destruction.
TEST(SessionEnd, AnExitWhileSignalsAreCaughtEndsWithItsStatus) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rd::session::catchEndSignals();
    std::exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
}

struct Case {
  const char* name;
  int signal;
  bool splash;                                    // start with the splash screen
  std::function<void(CPlayerDlg&)> over;          // what is open over the player
  const char* loop;                               // the window the signal finds running
  std::optional<bool> closeBox;                   // the program took its tray icon away
};

TEST(SessionEnd, ASignalEndsThePlayerAsItsCloseBoxDoes) {
  const Case cases[] = {
      {"the player alone", SIGTERM, false, nullptr, "player", true},
      {"the About box over it", SIGINT, false,
       [](CPlayerDlg& dlg) { rd::input::click(::GetDlgItem(dlg.m_hWnd, IDC_INFO)); }, "about", false},
      {"the tray menu open", SIGHUP, false,
       [](CPlayerDlg& dlg) { rd::shell::trayMouse(dlg.m_hWnd, 1, WM_LBUTTONUP); }, nullptr, false},
      // The start goes on to read the disc (and puts its tray icon anew) before it ends.
      {"the splash screen of the start", SIGTERM, true, nullptr, "splash", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::function<void(CPlayerDlg&)>> steps;
    if (c.over) steps.push_back(c.over);
    if (!c.splash)
      steps.push_back([&c](CPlayerDlg& dlg) {
        EXPECT_TRUE(dlg.m_bPlaying);
        ASSERT_EQ(rd::shell::trayIcons().size(), 1u);
        auto top = rd::user::activeModal();
        ASSERT_TRUE(top);
        if (c.loop) EXPECT_EQ(rd::user::windowName(top->window), c.loop);
        else EXPECT_TRUE(top->menu);
        signalled(c.signal);
      });
    runPlayer(
        [&c] {
          rd::trace::setListener([](const std::string& line) { events().push_back(line); });
          rd::session::catchEndSignals();
          setting("Autoplay", "YES");
          setting("Tray", "YES");
          if (c.splash) {
            setting("Splash", "YES");
            signalled(c.signal);  // before the player's window runs
          }
        },
        steps,
        [&c] {
          rd::session::releaseEndSignals();
          // The player ended by the signal, not by the steps running out.
          EXPECT_TRUE(rd::mainthread::hasPending() == false);
          EXPECT_FALSE(rd::mci::currentDrive()->playing()) << "the disc still plays";
          EXPECT_TRUE(rd::shell::trayIcons().empty()) << "a tray icon stayed behind";
          EXPECT_TRUE(rd::user::modalStack().empty());
          if (c.closeBox) {
            EXPECT_EQ(said("tray delete"), *c.closeBox) << "the program's own removal of the icon";
          }
        });
  }
}

// Under nohup the hang-up is ignored before the program starts: it stays ignored while the
// others are caught, and is still ignored after the release.
TEST(SessionEnd, ASignalIgnoredAtTheStartStaysIgnored) {
  struct sigaction ignore {}, saved {}, now {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &saved), 0);
  rd::session::catchEndSignals();
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN) << "a hang-up would end the player under nohup";
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_DFL) << "SIGTERM is no longer caught";
  EXPECT_NE(now.sa_handler, SIG_IGN);
  rd::session::releaseEndSignals();
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  sigaction(SIGHUP, &saved, nullptr);
}

}  // namespace
