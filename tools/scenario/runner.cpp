/*
 * Plays a scenario script against the player program, counts its checks and ends the process with
 * the result. run() validates every line before it carries out the first, because execute() relies
 * on lines being well formed. Lines are then read in order through next_, which run() shares with
 * onWait(), the callback given to screen_; that is how the script goes on while the program waits
 * for input. Checks look at the collected state and at the events gathered in events_, and
 * finish() prints the summary and exits.
 */
#include "runner.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "app/PlayerDlg.h"
#include "drivelines.h"
#include "ids.h"
#include "keys.h"
#include "members.h"
#include "platform/base/trace.h"
#include "platform/user/view.h"

namespace scenario {
namespace {

// The word count a command takes and where it may stand relative to start. validateLine enforces
// both, and execute uses phase again to choose between action() and world().
struct Command {
  const char* name;
  int minWords;  // words after the command
  int maxWords;  // -1: any
  enum Phase { Before, After, Either } phase;
};

const Command kCommands[] = {
    {"disc", 1, -1, Command::Before},      {"nodisc", 0, 0, Command::Before},
    {"nodrive", 0, 0, Command::Before},    {"door", 1, 1, Command::Before},
    {"fail", 1, 3, Command::Either},       {"identity", 1, 1, Command::Either},
    {"image", 0, 0, Command::Before},
    {"reg", 3, 3, Command::Before},        {"reg-deny", 1, 1, Command::Before},
    {"ini", 3, 3, Command::Either},        {"ini-raw", 1, -1, Command::Either},
    {"exe", 1, 1, Command::Before},        {"cwd", 1, 1, Command::Before},
    {"other-copy", 0, 0, Command::Before}, {"screen", 2, 2, Command::Before},
    {"start", 0, -1, Command::Before},     {"click", 1, 1, Command::After},
    {"select", 2, 2, Command::After},      {"dblclick", 2, 2, Command::After},
    {"pick", 2, 2, Command::After},        {"type", 2, 2, Command::After},
    {"key", 1, 1, Command::After},         {"close", 0, 0, Command::After},
    {"minimize", 0, 0, Command::After},    {"restore", 0, 0, Command::After},
    {"sysmenu", 1, 1, Command::After},     {"syscommand", 1, 1, Command::After},
    {"tray", 1, 1, Command::After},        {"menu", 1, 1, Command::After},
    {"answer", 1, 1, Command::After},      {"advance", 1, 1, Command::After},
    {"endtrack", 0, 0, Command::After},    {"drive-door", 1, 1, Command::After},
    {"drive-disc", 1, -1, Command::After}, {"quit", 0, 0, Command::After},
    {"show", 0, 0, Command::Either},       {"expect", 2, 2, Command::Either},
    {"expect-event", 1, -1, Command::Either}, {"expect-events", 2, -1, Command::Either},
    {"expect-no-event", 1, -1, Command::Either}, {"expect-order", 1, -1, Command::Either},
    {"forget", 0, 0, Command::Either},
};

const Command* commandOf(const std::string& name) {
  for (const auto& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// A value as a scenario file writes it: in quotes when it is empty or holds blanks.
std::string asWord(const std::string& v) {
  return v.empty() || v.find_first_of(" \t") != std::string::npos ? "\"" + v + "\"" : v;
}

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// faults_ is built from drive_, and members are initialized in the order of their declaration, so
// drive_ has to be declared first. Both then refer to one simulated drive.
Runner::Runner(Script script)
    : script_(std::move(script)),
      drive_(std::make_shared<rd::mci::SimDrive>()),
      faults_(std::make_shared<rd::mci::FaultDrive>(drive_)),
      screen_([this](std::optional<rd::Millis>) { onWait(); }) {}

Runner::~Runner() = default;

// Checks a line without carrying it out; `started` says whether a start line came before it. The
// line must have at least one word. execute leans on the check for unknown names, as it uses the
// answer of commandOf without a test for null.
bool Runner::validateLine(const Line& line, bool started, std::string* why) {
  const std::string& name = line.words[0];
  const Command* c = commandOf(name);
  if (!c) {
    *why = "unknown command \"" + name + "\"";
    return false;
  }
  int n = static_cast<int>(line.words.size()) - 1;
  if (n < c->minWords || (c->maxWords >= 0 && n > c->maxWords)) {
    *why = name + " takes " + std::to_string(c->minWords) + (c->maxWords == c->minWords ? "" : c->maxWords < 0 ? " or more" : " to " + std::to_string(c->maxWords)) + " words";
    return false;
  }
  // start is a Before command itself, so a second start is refused here as well.
  if (c->phase == Command::Before && started) {
    *why = name + " stands before start";
    return false;
  }
  if (c->phase == Command::After && !started) {
    *why = name + " needs the program started (a start line before it)";
    return false;
  }
  auto needId = [&](const std::string& word) {
    if (idByName(word)) return true;
    *why = "unknown id \"" + word + "\"";
    return false;
  };
  if (name == "disc" || name == "drive-disc") {
    std::vector<std::string> words(line.words.begin() + 1, line.words.end());
    if (!(name == "drive-disc" && words.size() == 1 && words[0] == "none")) {
      auto parsed = parseDiscWords(words);
      if (!parsed) {
        *why = parsed.error;
        return false;
      }
    }
  } else if (name == "fail") {
    auto parsed = parseFaultWords(std::vector<std::string>(line.words.begin() + 1, line.words.end()));
    if (!parsed) {
      *why = parsed.error;
      return false;
    }
  } else if (name == "door" || name == "drive-door") {
    if (line.words[1] != "open" && line.words[1] != "close" && line.words[1] != "closed") {
      *why = name + " takes open or close";
      return false;
    }
  } else if (name == "click" || name == "select" || name == "dblclick" || name == "pick" || name == "type") {
    if (!needId(line.words[1])) return false;
    if ((name == "select" || name == "dblclick") && !isNumber(line.words[2])) {
      *why = "a line number is needed, not \"" + line.words[2] + "\"";
      return false;
    }
  } else if (name == "sysmenu" || name == "menu" || name == "tray" || name == "syscommand") {
    if (!(name == "menu" && line.words[1] == "none") && !needId(line.words[1])) return false;
  } else if (name == "advance" || name == "screen") {
    for (size_t i = 1; i < line.words.size(); ++i)
      if (!isNumber(line.words[i])) {
        *why = "a number is needed, not \"" + line.words[i] + "\"";
        return false;
      }
  } else if (name == "key") {
    if (!keystrokeOf(line.words[1])) {
      *why = "unknown key \"" + line.words[1] + "\" (" + kKeyNames + ")";
      return false;
    }
  } else if (name == "expect" && line.words[1].rfind("m.", 0) == 0 && !isMemberName(line.words[1].substr(2))) {
    *why = "the player has no member \"" + line.words[1].substr(2) + "\"";
    return false;
  } else if (name == "expect-events" && !isNumber(line.words[1])) {
    *why = "expect-events needs a count first";
    return false;
  }
  return true;
}

bool Runner::validate() {
  bool started = false;
  for (const auto& line : script_.lines) {
    std::string why;
    if (!validateLine(line, started, &why)) {
      std::printf("%s: %s\n", script_.at(line.number).c_str(), why.c_str());
      return false;
    }
    // Set only after the check, since start itself has to pass as a line that stands before the
    // start.
    if (line.words[0] == "start") started = true;
  }
  return true;
}

// Does not return, as both ways out end the process. next_ moves on before a line is carried out,
// so an onWait() entered from inside execute() continues with the following line, and this loop
// later takes up whatever is left.
void Runner::run() {
  std::printf("== %s\n", script_.name().c_str());
  if (!validate()) {
    std::fflush(stdout);
    // _exit does not flush stdio, hence the fflush before it. Status 2 means the script could not
    // be run; finish() uses 1 for failed checks and 0 for a pass.
    _exit(2);
  }
  setUpEnvironment();
  while (next_ < script_.lines.size()) execute(script_.lines[next_++]);
  finish();
}

// An advance still under way goes first, before another line is read. Then lines run until one
// answers ToProgram, which returns control so that the program can react; lines that answer
// Continue follow each other within the same wait. When the script runs out here, finish() ends
// the process with the program still waiting.
void Runner::onWait() {
  if (advanceTarget_ && stepAdvance()) return;
  while (next_ < script_.lines.size())
    if (execute(script_.lines[next_++]) == Flow::ToProgram) return;
  finish();
}

// While stepTowards answers true the target stays set, and onWait returns to the program and tries
// again at the next wait. On false the target is cleared and onWait reads on in the script.
bool Runner::stepAdvance() {
  if (!advanceTarget_) return false;
  if (clock_->stepTowards(*advanceTarget_)) return true;
  advanceTarget_.reset();
  return false;
}

Runner::Flow Runner::execute(const Line& line) {
  std::printf("%5d  %s\n", line.number, line.text.c_str());
  const std::string& name = line.words[0];
  if (name.rfind("expect", 0) == 0 || name == "show" || name == "forget") {
    check(line);
    return Flow::Continue;
  }
  if (name == "start") {
    start(line);
    return Flow::Continue;
  }
  const Command* c = commandOf(name);
  // After commands other than quit go to action(), whose answer decides whether onWait returns.
  // What falls through to world() below is the Before and Either lines not handled above.
  if (c->phase == Command::After && name != "quit") return action(line);
  if (name == "quit") {
    // abortLine ends the process, so Continue is reached only when the program has already ended.
    if (running_) abortLine(line, "the program is still running: it waits for input", 1);
    return Flow::Continue;
  }
  return world(line);
}

// Records the failure and lets the script go on. It leaves expects_ alone because check() has
// already counted the line.
void Runner::fail(const Line& line, const std::string& why) {
  ++failures_;
  std::printf("FAIL %s: %s\n", script_.at(line.number).c_str(), why.c_str());
}

// Does not return. Code 2 leaves without a summary, while code 1 goes through finish(): after
// three passed checks it reports 1 of 4 failed.
void Runner::abortLine(const Line& line, const std::string& why, int code) {
  std::printf("%s %s: %s\n", code == 2 ? "ERROR" : "FAIL", script_.at(line.number).c_str(), why.c_str());
  // An action the user could not do is a check that failed: the summary counts it as both.
  if (code == 1) {
    ++failures_;
    ++expects_;
  }
  if (code == 2) {
    std::fflush(stdout);
    _exit(2);
  }
  finish();
}

// _exit skips destructors and exit handlers, so output is flushed, the pipe closed and the
// temporary directory removed by hand. RONDISK_KEEP in the environment, whatever its value, keeps
// the directory. An error in removing it lands in ec and does not change the exit status.
void Runner::finish() {
  if (failures_)
    std::printf("FAIL %s: %d of %d checks failed\n", script_.name().c_str(), failures_, expects_);
  else
    std::printf("PASS %s: %d checks\n", script_.name().c_str(), expects_);
  std::fflush(stdout);
  if (holderPipe_ >= 0) close(holderPipe_);
  std::error_code ec;
  if (!tempDir_.empty() && !std::getenv("RONDISK_KEEP")) std::filesystem::remove_all(tempDir_, ec);
  _exit(failures_ ? 1 : 0);
}

Context Runner::context() const {
  Context c;
  c.running = running_;
  c.player = player_;
  // The player object lives as long as its modal run, a little longer than its window.
  CWnd* main = running_ ? AfxGetMainWnd() : nullptr;
  // The cast gives null when the main window is not a CPlayerDlg, so users of the context must
  // expect a null dialog even while running is true.
  c.dialog = main ? dynamic_cast<const CPlayerDlg*>(main) : nullptr;
  c.drive = noDrive_ ? nullptr : drive_.get();
  return c;
}

void Runner::printState() {
  State state = collect(context());
  if (!running_ && !snapshot_.empty()) state = mergeSnapshot(state, snapshot_);
  for (const auto& [key, value] : state) std::printf("  %s: %s\n", key.c_str(), printable(value).c_str());
  for (const auto& e : events_) std::printf("  > %s\n", e.c_str());
  // Showing the events uses them up: checks after a show see only the events that came later.
  events_.clear();
}

// Tries each length for a `*`, the empty one included, until the rest of the pattern fits. "a*c"
// matches "abcd": the `*` takes "b", "c" matches, and the "d" left over does not matter. An empty
// pattern matches every event.
bool Runner::eventMatches(const std::string& pattern, const std::string& event) const {
  // `*` matches any run of characters; the pattern must match a beginning of the event.
  std::function<bool(size_t, size_t)> match = [&](size_t p, size_t e) -> bool {
    if (p == pattern.size()) return true;
    if (pattern[p] == '*') {
      for (size_t k = e; k <= event.size(); ++k)
        if (match(p + 1, k)) return true;
      return false;
    }
    return e < event.size() && pattern[p] == event[e] && match(p + 1, e + 1);
  };
  return match(0, 0);
}

int Runner::countEvents(const std::string& pattern) const {
  int n = 0;
  for (const auto& e : events_)
    if (eventMatches(pattern, e)) ++n;
  return n;
}

void Runner::check(const Line& line) {
  const std::string& name = line.words[0];
  if (name == "show") {
    printState();
    return;
  }
  if (name == "forget") {
    events_.clear();
    return;
  }
  // show and forget have returned by now, so they never count as checks.
  ++expects_;
  auto listEvents = [&] {
    for (const auto& e : events_) std::printf("       event: %s\n", e.c_str());
  };
  if (name == "expect") {
    State state = collect(context());
    if (!running_ && !snapshot_.empty()) state = mergeSnapshot(state, snapshot_);
    // Controls may be named or numbered: ctl.1004 is ctl.IDC_TRACKLIST, focus 1004 too.
    std::string key = line.words[1], wanted = line.words[2];
    if (key.rfind("ctl.", 0) == 0)
      if (auto id = idByName(key.substr(4))) key = "ctl." + nameOfControl(*id);
    std::string actual = valueOf(state, key);
    if (key == "focus")
      if (auto id = idByName(wanted)) wanted = nameOfControl(*id);
    if (actual != wanted)
      fail(line, "expect " + line.words[1] + " " + asWord(line.words[2]) + ": is " + asWord(actual));
  } else if (name == "expect-event") {
    if (countEvents(line.rest) == 0) {
      fail(line, "no event begins with: " + line.rest);
      listEvents();
    }
  } else if (name == "expect-no-event") {
    if (countEvents(line.rest) != 0) {
      fail(line, "an event begins with: " + line.rest);
      listEvents();
    }
  } else if (name == "expect-order") {
    // Each pattern matches a later event line than the one before it.
    size_t at = 0;
    for (size_t w = 1; w < line.words.size(); ++w) {
      while (at < events_.size() && !eventMatches(line.words[w], events_[at])) ++at;
      if (at == events_.size()) {
        fail(line, "no event begins with: " + line.words[w] + (w > 1 ? " after: " + line.words[w - 1] : ""));
        listEvents();
        break;
      }
      // Steps past the matched event so that it cannot serve two patterns: with events A, B, A the
      // patterns A A find the first and the third, while A B B fails.
      ++at;
    }
  } else if (name == "expect-events") {
    // rest still begins with the count, so the count and the blanks after it are cut off: "2 play
    // *" leaves "play *". Taking the pattern from rest and not from words lets it hold blanks
    // without quotes.
    std::string pattern = line.rest.substr(line.rest.find_first_of(" \t") == std::string::npos ? line.rest.size() : line.rest.find_first_of(" \t"));
    pattern.erase(0, pattern.find_first_not_of(" \t") == std::string::npos ? pattern.size() : pattern.find_first_not_of(" \t"));
    int wanted = std::atoi(line.words[1].c_str());
    int n = countEvents(pattern);
    if (n != wanted) {
      fail(line, std::to_string(n) + " events (not " + std::to_string(wanted) + ") begin with: " + pattern);
      listEvents();
    }
  }
}

}  // namespace scenario
