// The world before start, the start, and what the scripted user does.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/PlayerDlg.h"
#include "drivelines.h"
#include "ids.h"
#include "keys.h"
#include "platform/base/environment.h"
#include "platform/base/trace.h"
#include "platform/kernel/paths.h"
#include "platform/mci/cdaudio.h"
#include "platform/registry/store.h"
#include "platform/shell/tray.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "res/resources.h"
#include "runner.h"
#include "scripted.h"

namespace scenario {
namespace {

// Puts one blank between words, whatever separated them in the script: from 1, the words start, a,
// b give "a b". With no word at `from` the result is empty.
std::string joinedRest(const Line& line, size_t from) {
  std::string out;
  for (size_t i = from; i < line.words.size(); ++i) out += (i > from ? " " : "") + line.words[i];
  return out;
}

}  // namespace

// Must run before the world lines: they write below tempDir_ and change the current directory and
// screen set here. The flush is needed because _exit leaves stdio buffers unwritten.
void Runner::setUpEnvironment() {
  char pattern[] = "/tmp/rondisk-scenario-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::printf("ERROR %s: no temporary directory\n", script_.name().c_str());
    std::fflush(stdout);
    _exit(2);
  }
  tempDir_ = pattern;
  // The run's own places, for the platform and for the programs the player starts (the
  // help viewer), which find their files there too.
  using E = rd::Environment;
  rd::setVariable(&E::windowsDir, tempDir_ + "/windows");
  rd::setVariable(&E::registry, tempDir_ + "/registry.reg");
  rd::setVariable(&E::runtimeDir, tempDir_ + "/run");
  rd::setVariable(&E::configHome, tempDir_ + "/config");
  rd::setVariable(&E::cacheHome, tempDir_ + "/cache");
  rd::setVariable(&E::dataHome, tempDir_ + "/data");
  mkdir((tempDir_ + "/run").c_str(), 0700);
  mkdir((tempDir_ + "/windows").c_str(), 0755);
  rd::paths::reset();
  rd::paths::setCurrentDirectory("Z:" + std::string("\\tmp"));
  auto clock = std::make_unique<rd::ManualClock>();
  // The raw pointer is taken before ownership moves into setClock; action() uses it to work out
  // target times, so it is good only while that clock stays installed.
  clock_ = clock.get();
  rd::setClock(std::move(clock));
  rd::setScreen(&screen_);
}

// Applies one line of set-up. Some branches act at once, while nodrive and exe only store a value
// that start() reads. Trouble here aborts with 2; action() uses 1 when the program does not offer
// what the script asks for. Both count on abortLine not returning.
Runner::Flow Runner::world(const Line& line) {
  const std::string& name = line.words[0];
  if (isDriveLine(name)) {
    if (auto error = applyDriveLine({*drive_, *faults_}, line.words)) abortLine(line, *error, 2);
  } else if (name == "nodrive") {
    noDrive_ = true;
  } else if (name == "reg") {
    const std::string& value = line.words[3];
    std::vector<BYTE> bytes(value.begin(), value.end());
    // REG_SZ data includes its closing zero, so the value abc is stored as four bytes.
    bytes.push_back(0);
    std::string valueName = line.words[2] == "@" ? "" : line.words[2];
    if (rd::registry::put(line.words[1], valueName, REG_SZ, bytes) != ERROR_SUCCESS)
      abortLine(line, "the registry refused it", 2);
  } else if (name == "reg-deny") {
    rd::registry::deny(line.words[1]);
  } else if (name == "ini") {
    // The listener set in start() drops events while muted_ is on, so the script's own write
    // cannot pass for the program's.
    muted_ = true;
    BOOL ok = WritePrivateProfileStringA(line.words[1].c_str(), line.words[2].c_str(), line.words[3].c_str(),
                                         "C:\\WINDOWS\\cdplayer.ini");
    muted_ = false;
    if (!ok) abortLine(line, "cdplayer.ini could not be written", 2);
  } else if (name == "ini-raw") {
    // Goes around the profile functions, so a script can write lines they would not produce.
    // Append mode keeps earlier content, and repeated lines add up in script order.
    auto file = rd::paths::toLinux("C:\\WINDOWS\\cdplayer.ini");
    std::ofstream out(file->string(), std::ios::binary | std::ios::app);
    // One word is the line (quotes let it keep blanks); several are taken as written.
    out << (line.words.size() == 2 ? line.words[1] : line.rest) << "\r\n";
  } else if (name == "exe") {
    exePath_ = line.words[1];
  } else if (name == "cwd") {
    rd::paths::setCurrentDirectory(line.words[1]);
  } else if (name == "screen") {
    screen_.setScreenSize(SIZE{std::atoi(line.words[1].c_str()), std::atoi(line.words[2].c_str())});
  } else if (name == "other-copy") {
    // Another process holds the marker for as long as this one runs.
    int life[2], ready[2];
    // `ready` tells the parent that the mutex exists, so the script cannot run ahead of it; `life`
    // keeps the child waiting afterwards.
    if (pipe(life) != 0 || pipe(ready) != 0) abortLine(line, "no pipe", 2);
    pid_t holder = fork();
    // Each side closes the ends it does not use. If the child kept life[1], its own copy would
    // stop the read below from ever seeing the end of the pipe.
    if (holder == 0) {
      close(life[1]);
      close(ready[0]);
      CreateMutexA(nullptr, FALSE, "Rondisk3");
      char c = 1;
      ssize_t ignored = write(ready[1], &c, 1);
      ignored = read(life[0], &c, 1);  // until the runner ends
      (void)ignored;
      // Not exit: the child shares the runner's copied stdio buffers and exit handlers, which must
      // not run twice.
      _exit(0);
    }
    close(life[0]);
    close(ready[1]);
    // Nothing is written to this end. The system closes it when the runner ends, however that
    // happens, and the child's read then returns.
    holderPipe_ = life[1];
    char c;
    // With ready[1] closed here, a child that died early, or a fork that failed, leaves no writer:
    // the read returns 0 instead of hanging.
    if (read(ready[0], &c, 1) != 1) abortLine(line, "the other copy did not start", 2);
    close(ready[0]);
  }
  return Flow::Continue;
}

// Installs the hooks first, because AfxWinMain returns only when the program has ended. running_
// is true for just that span, and action() tests it.
void Runner::start(const Line& line) {
  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule(exePath_.c_str(), resources, count);
  // The player talks to faults_, not to drive_ directly; drive lines are given both.
  rd::mci::setDrive(noDrive_ ? nullptr : std::static_pointer_cast<rd::mci::CdDrive>(faults_));
  rd::trace::setListener([this](const std::string& e) {
    if (!muted_) events_.push_back(e);
  });
  // The main window is looked up at each call, since none exists yet. Until it does, or for
  // another menu than the tray's, the name is "menu".
  rd::user::setMenuNamer([](HMENU menu) -> std::string {
    auto* dlg = dynamic_cast<CPlayerDlg*>(AfxGetMainWnd());
    return dlg && dlg->m_menuTray.GetSafeHmenu() == menu ? "tray" : "menu";
  });
  rd::user::setControlNamer(nameOfControl);
  std::string cmdLine = joinedRest(line, 1);
  running_ = true;
  // The player window is the first window the program creates.
  screen_.setChangeListener([this, first = true](HWND window, rd::Change what) mutable {
    if (what == rd::Change::Created && first) {
      player_ = window;
      first = false;
    }
    // The state is collected at this notice rather than after AfxWinMain returns, when the
    // player's windows are gone.
    if (window == player_ && what == rd::Change::Destroyed) snapshot_ = collect(context());
  });
  AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);
  running_ = false;
}

// Finds the window the user could reach now. Clicks, typing, keys, close and answer go through it
// and so respect an open box or menu; lines aimed at player_ do not ask it.
HWND Runner::activeWindow(const Line& line) {
  auto top = rd::user::activeModal();
  if (!top) abortLine(line, "no window of the program takes input", 1);
  if (top->menu) abortLine(line, "a popup menu is open (answer it with a menu line)", 1);
  return top->window;
}

// The name must be one that idByName knows, as its result is used directly. A known name still
// aborts if the active window lacks that control.
HWND Runner::control(const Line& line, const std::string& name) {
  HWND active = activeWindow(line);
  int id = *idByName(name);
  HWND h = GetDlgItem(active, id);
  if (!h) abortLine(line, name + " is not a control of the active window (" + rd::user::windowName(active) + ")", 1);
  return h;
}

// Carries out one thing the user does and returns ToProgram to hand over control. Only the advance
// and endtrack lines can return Continue.
Runner::Flow Runner::action(const Line& line) {
  const std::string& name = line.words[0];
  // Time may pass with no program running, so advance alone is let through.
  if (!running_ && name != "advance") abortLine(line, "the program is not running", 1);
  rd::input::Result r;
  if (name == "click") {
    r = rd::input::click(control(line, line.words[1]));
  } else if (name == "select" || name == "dblclick") {
    r = scripted::clickLine(control(line, line.words[1]), std::atoi(line.words[2].c_str()), name == "dblclick");
  } else if (name == "pick") {
    HWND combo = control(line, line.words[1]);
    int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)), found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
      char text[256] = "";
      // Room for 255 characters and the closing zero: longer entries are not fetched and compare
      // as empty text. The match is exact, case included, and the first one wins.
      if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 255)
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      if (line.words[2] == text) found = i;
    }
    if (found < 0) abortLine(line, "the combo box has no entry \"" + line.words[2] + "\"", 1);
    r = scripted::pickEntry(combo, found);
  } else if (name == "type") {
    r = scripted::typeText(control(line, line.words[1]), line.words[2]);
  } else if (name == "key") {
    r = rd::input::press(activeWindow(line), *keystrokeOf(line.words[1]));
  } else if (name == "close") {
    r = rd::input::closeBox(activeWindow(line));
  } else if (name == "minimize") {
    r = rd::input::minimizeBox(player_);
  } else if (name == "restore") {
    r = rd::input::taskbarClick(player_);
  } else if (name == "sysmenu") {
    r = rd::input::systemMenuChoice(player_, static_cast<UINT>(*idByName(line.words[1])));
  } else if (name == "syscommand") {
    // Posted, so it returns before the player handles it, and there is no result to put in r.
    PostMessageA(player_, WM_SYSCOMMAND, static_cast<WPARAM>(*idByName(line.words[1])), 0);
  } else if (name == "tray") {
    auto icons = rd::shell::trayIcons();
    bool sent = false;
    for (const auto& icon : icons)
      if (icon.window == player_) sent = rd::shell::trayMouse(icon.window, icon.id, static_cast<UINT>(*idByName(line.words[1])));
    if (!sent) abortLine(line, "the player has no tray icon", 1);
  } else if (name == "menu") {
    r = rd::input::menuChoice(line.words[1] == "none" ? 0 : static_cast<UINT>(*idByName(line.words[1])));
  } else if (name == "answer") {
    HWND box = activeWindow(line);
    if (rd::user::windowName(box) != "msgbox") abortLine(line, "no message box is open", 1);
    static const std::pair<const char*, int> answers[] = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"YES", IDYES},
                                                          {"NO", IDNO},       {"ABORT", IDABORT},   {"RETRY", IDRETRY},
                                                          {"IGNORE", IDIGNORE}};
    HWND button = nullptr;
    // Case does not matter here, so ok finds OK. An unknown word and a button this box lacks both
    // leave null and end in the same abort.
    for (const auto& [text, id] : answers)
      if (strcasecmp(text, line.words[1].c_str()) == 0) button = GetDlgItem(box, id);
    if (!button) abortLine(line, "the message box has no button " + line.words[1], 1);
    r = rd::input::click(button);
  } else if (name == "advance" || name == "endtrack") {
    // The target is a point in time, not a span: at 5000, advance 250 aims for 5250. For endtrack
    // the sum is replaced by the time the play ends.
    rd::Millis target = clock_->now() + std::atoll(name == "advance" ? line.words[1].c_str() : "0");
    if (name == "endtrack") {
      auto end = drive_->playEndTime();
      if (!end) abortLine(line, "no play runs", 1);
      target = *end;
    }
    advanceTarget_ = target;
    // With no program to react between steps, all of them are taken at once. Otherwise one step is
    // taken here, and advanceTarget_ keeps the goal for later ones.
    if (!running_) {
      while (stepAdvance()) {
      }
      return Flow::Continue;
    }
    return stepAdvance() ? Flow::ToProgram : Flow::Continue;
  } else if (name == "drive-door" || name == "drive-disc") {
    if (auto error = applyDriveLine({*drive_, *faults_}, line.words)) abortLine(line, *error, 2);
  }
  // Branches that never assign r, such as syscommand and tray, rely on a fresh Result counting as
  // success.
  if (!r) abortLine(line, "the user cannot do that: " + r.why, 1);
  return Flow::ToProgram;
}

}  // namespace scenario
