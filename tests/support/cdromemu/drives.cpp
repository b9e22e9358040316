/*
 * Keeps the process's table of emulated drives and of the descriptors opened on them, and brings
 * the drives in line with the control file. driveAt, driveOf and drivePaths re-read that file;
 * when its text has changed, refresh applies the settings that differ, creating a drive at its
 * first mention. A descriptor enters through opened, is found by driveOf and offsetOf, and leaves
 * through closed. These functions share one State and do not lock it themselves: the caller holds
 * mutex() for the lookup and for its use of the result.
 */
#include "drives.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <vector>

#include "log.h"

namespace cdromemu {
namespace {

struct State {
  std::string lastText;
  std::map<std::string, std::string> lastSettings;  // "<device> <setting>" -> value
  // Held by pointer so that a Drive keeps its address while the vector grows: fds and the callers
  // keep raw pointers to it.
  std::vector<std::unique_ptr<Drive>> drives;
  std::set<std::string> named;  // the drives the control file names now
  std::map<int, Drive*> fds;
  std::map<int, off_t> offsets;
};

State& state() {
  static State* s = new State;  // never destroyed: requests may come during exit
  return *s;
}

// Raw system calls go past the open, read and close that this library puts before libc's, so
// reading the control file does not come back into the drive table. A file that cannot be opened
// reads as one without lines.
std::string readControl() {
  const std::string& file = controlFile();
  if (file.empty()) return {};
  int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = syscall(SYS_read, fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  syscall(SYS_close, fd);
  return text;
}

Drive& driveNamed(State& s, const std::string& path) {
  for (auto& d : s.drives)
    if (d->path() == path) return *d;
  // The new drive's number is the count so far: 0 for the first, 1 for the second.
  s.drives.push_back(std::make_unique<Drive>(path, static_cast<int>(s.drives.size())));
  return *s.drives.back();
}

void apply(Drive& drive, const std::string& setting, const std::string& value) {
  bool yes = value == "yes" || value == "on" || value == "open";
  if (setting == "disc") {
    drive.setDisc(value);
  } else if (setting == "tray") {
    drive.setTray(yes);
  } else if (setting == "lock") {
    drive.setLocked(yes);
  } else if (setting == "gone") {
    drive.setGone(yes);
  } else if (setting == "denied") {
    drive.setDenied(yes);
  } else if (setting == "slow") {
    drive.setSlow(std::atoi(value.c_str()));
  } else if (setting == "bad") {
    // Numbers are taken in threes until one is missing: "10 2 1 50 1 0" gives two ranges, one from
    // sector 10 and one from 50.
    std::vector<BadRange> ranges;
    std::istringstream in(value);
    BadRange r;
    while (in >> r.from >> r.count >> r.tries) ranges.push_back(r);
    drive.setBad(std::move(ranges));
  }
}

void refresh(State& s) {
  std::string text = readControl();
  if (text == s.lastText) return;
  s.lastText = text;
  std::map<std::string, std::string> settings;
  std::vector<std::string> order;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string device, setting, word, value;
    // Blank lines, comments and lines of one word are skipped. A line without a value still counts
    // and names its drive.
    if (!(words >> device >> setting) || device[0] == '#') continue;
    while (words >> word) value += (value.empty() ? "" : " ") + word;
    std::string key = device + " " + setting;
    // The map sorts its keys, so order remembers their first appearance and settings are applied
    // as the file lists them.
    if (!settings.count(key)) order.push_back(key);
    // Lines of bad sectors add up; any other setting takes its last line.
    settings[key] = setting == "bad" && settings.count(key) ? settings[key] + " " + value : value;
  }
  for (const std::string& key : order) {
    std::string device = key.substr(0, key.find(' '));
    Drive& drive = driveNamed(s, device);
    auto last = s.lastSettings.find(key);
    if (last != s.lastSettings.end() && last->second == settings[key]) continue;
    apply(drive, key.substr(key.find(' ') + 1), settings[key]);
  }
  // A setting whose line went away goes back to how a drive is by default.
  for (const auto& [key, value] : s.lastSettings)
    if (!settings.count(key)) {
      std::string setting = key.substr(key.find(' ') + 1);
      // The empty value turns a switch off, since apply finds no "yes" in it, and gives bad an
      // empty list.
      apply(driveNamed(s, key.substr(0, key.find(' '))), setting,
            setting == "disc" ? "none" : setting == "tray" ? "closed" : setting == "slow" ? "0" : "");
    }
  s.lastSettings = std::move(settings);
  // A drive that no line names stays in drives, because open descriptors may point to it, but
  // driveAt and drivePaths no longer find it.
  s.named.clear();
  for (const std::string& key : order) s.named.insert(key.substr(0, key.find(' ')));
}

const std::string& fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return *new std::string(value ? value : "");  // kept for the process's life
}

}  // namespace

// Read once, at the first request or as the library loads, whichever comes first: the
// environment may change later under a thread that reads it.
const std::string& controlFile() {
  static const std::string& file = fromEnvironment("CDROMEMU_CONTROL");
  return file;
}

const std::string& logPath() {
  static const std::string& file = fromEnvironment("CDROMEMU_LOG");
  return file;
}

__attribute__((constructor)) static void readEnvironment() {
  controlFile();
  logPath();
}

std::recursive_mutex& mutex() {
  static auto* m = new std::recursive_mutex;
  return *m;
}

Drive* driveAt(const char* path) {
  // Emulated drives live under /dev: no other path costs a look at the control file.
  if (!path || std::strncmp(path, "/dev/", 5) != 0) return nullptr;
  State& s = state();
  refresh(s);
  if (!s.named.count(path)) return nullptr;
  for (auto& d : s.drives)
    if (d->path() == path) return d.get();
  return nullptr;
}

// The table is asked before the refresh, so a descriptor on no drive costs one lookup and no file
// read.
Drive* driveOf(int fd) {
  State& s = state();
  auto it = s.fds.find(fd);
  if (it == s.fds.end()) return nullptr;
  refresh(s);
  return it->second;
}

void opened(int fd, Drive& drive) {
  state().fds[fd] = &drive;
  state().offsets[fd] = 0;
}

void closed(int fd) {
  state().fds.erase(fd);
  state().offsets.erase(fd);
}

int openCount(const Drive& drive) {
  int n = 0;
  for (const auto& [fd, d] : state().fds) n += d == &drive;
  return n;
}

std::vector<std::string> drivePaths() {
  State& s = state();
  refresh(s);
  std::vector<std::string> paths;
  for (auto& d : s.drives)
    if (s.named.count(d->path())) paths.push_back(d->path());
  return paths;
}

// An unknown descriptor would gain an entry here, so ask driveOf first. The reference holds until
// closed(fd).
off_t& offsetOf(int fd) { return state().offsets[fd]; }

}  // namespace cdromemu
