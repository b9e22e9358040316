/*
 * Runs the installed program as a child process in a temporary home and talks to it through
 * command-line D-Bus clients. start() builds the environment and returns the pid, which finish()
 * uses to collect the exit code and errors() to find the standard error file. call(), send() and
 * playerctl() each run a client to its end through captured() and return its text, so a failed
 * call shows up as text and not as an error code. Since the player works on its own time, tests
 * poll these through eventually().
 */
#include "session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/mci/identity.h"

extern char** environ;

namespace {

// Runs `argv` with `env` to its end; what it printed.
std::string captured(std::vector<std::string> argv, const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and standard error share the pipe, so a client's error message is returned
  // just like a reply.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> args, envp;
  // posix_spawn wants arrays of char* ending in null. The pointers lead into the strings
  // themselves, so neither vector of strings may change from here on.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<std::string> envCopy = env;
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end before reading, or read() would never report the end
  // of the output.
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  // Waits only after the pipe is drained: a child with more output than the pipe holds would block
  // on writing and never exit.
  if (spawned == 0) waitpid(pid, nullptr, 0);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string pathVariable() { return std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"); }

}  // namespace

DesktopSession::DesktopSession() { mkdir((dir() / "run").c_str(), 0700); }

// The catalogue finds a disc by its identity, so the table of contents is rebuilt here from the
// same layout as the image. With 150 frames of lead-in the tracks start at 150, 450 and 675 and
// the lead-out is at 825. If the two differed, the section name would not match and the title and
// artist would not be found.
cdiotest::Image DesktopSession::writeDisc(const std::string& title, const std::string& artist) {
  cdiotest::DiscLayout layout{{{300}, {225}, {150}}};
  cdiotest::Image image = cdiotest::writeImage(dir(), "disc", layout);
  rd::mci::TableOfContents toc;
  rd::mci::Frame at = rd::mci::kLeadInFrames;
  for (int i = 0; i < 3; ++i) {
    // `at` is still this track's start here; the length added next makes it the start of the
    // following track or, after the last, the lead-out.
    toc.tracks.push_back({i + 1, at, true});
    at += layout.tracks[static_cast<size_t>(i)].sectors;
  }
  toc.leadOut = at;
  char section[16];
  std::snprintf(section, sizeof section, "%X", rd::mci::discIdentity(toc));
  std::filesystem::create_directories(dir() / "windows");
  cdiotest::writeText(dir() / "windows" / "cdplayer.ini",
                      "[" + std::string(section) + "]\r\ntitle=" + title + "\r\nartist=" + artist + "\r\n");
  return image;
}

// The environment is built from nothing, so the desktop and settings of whoever runs the tests do
// not leak in; just PATH and the sanitizer options are passed on. Returns -1 when the program
// cannot be started.
pid_t DesktopSession::start(const std::vector<std::string>& extra, const std::vector<std::string>& args) {
  std::string d = dir().string();
  std::vector<std::string> env{pathVariable(),
                               "HOME=" + d,
                               "QT_QPA_PLATFORM=offscreen",
                               "XDG_RUNTIME_DIR=" + d + "/run",
                               "XDG_CONFIG_HOME=" + d + "/config",
                               "XDG_CACHE_HOME=" + d + "/cache",
                               "XDG_DATA_HOME=" + d + "/data",
                               "RONDISK_WINDIR=" + d + "/windows",
                               "RONDISK_REGISTRY=" + d + "/registry.reg",
                               "RONDISK_AUDIO=wav:" + d + "/out.wav",
                               "DBUS_SESSION_BUS_ADDRESS=" + (bus_.address().empty() ? "unix:path=" + d + "/no-bus" : bus_.address())};
  // The sanitizer build's settings go along.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = getenv(name)) env.push_back(std::string(name) + "=" + v);
  env.insert(env.end(), extra.begin(), extra.end());
  // Taken only once `env` is complete, since a later insertion could move the strings these
  // pointers lead to.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = RD_RONDISK_PATH;
  std::vector<std::string> argvCopy{program};
  argvCopy.insert(argvCopy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  static int count = 0;
  // The pid is not known before the spawn, so the file is opened under a running number, such as
  // stderr-1.txt, and renamed to the pid's name afterwards. The program keeps writing to it, as
  // its open descriptor follows the file and not the name.
  std::string errorsFile = d + "/stderr-" + std::to_string(++count) + ".txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid > 0) std::filesystem::rename(errorsFile, d + "/stderr-pid-" + std::to_string(pid) + ".txt");
  return pid;
}

// Polls every 20 ms, so that a program that hangs cannot hang the test. Death by a signal gives
// -1, as the timeout does.
int DesktopSession::finish(pid_t pid) {
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 20) {
    if (waited > 30000) {
      kill(pid, SIGKILL);
      // Collects the killed process too, so that no zombie is left.
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(20000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// May be called while the program runs and then gives what it has written so far. A file that
// cannot be opened reads as empty text.
std::string DesktopSession::errors(pid_t pid) const {
  std::ifstream in(dir() / ("stderr-pid-" + std::to_string(pid) + ".txt"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string DesktopSession::call(const std::string& method, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"gdbus", "call", "--session", "-d", "org.mpris.MediaPlayer2.rondisk",
                                "-o", "/org/mpris/MediaPlayer2", "-m", method};
  argv.insert(argv.end(), args.begin(), args.end());
  // The C.UTF-8 locale keeps the client's messages untranslated and lets texts such as 'Café €'
  // through as UTF-8, which the tests compare literally.
  return captured(argv, {pathVariable(), "LC_ALL=C.UTF-8", "DBUS_SESSION_BUS_ADDRESS=" + bus_.address()});
}

std::string DesktopSession::send(const std::string& method, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.rondisk",
                                "/org/mpris/MediaPlayer2", method};
  argv.insert(argv.end(), args.begin(), args.end());
  return captured(argv, {pathVariable(), "LC_ALL=C.UTF-8", "DBUS_SESSION_BUS_ADDRESS=" + bus_.address()});
}

// Reads from the Player interface only. The reply keeps gdbus's notation, such as (<false>,) for a
// boolean, so callers compare with that or search within it.
std::string DesktopSession::property(const std::string& name) {
  return call("org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2.Player", name});
}

std::string DesktopSession::playerctl(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"playerctl", "--player=rondisk"};
  argv.insert(argv.end(), args.begin(), args.end());
  return captured(argv, {pathVariable(), "LC_ALL=C.UTF-8", "DBUS_SESSION_BUS_ADDRESS=" + bus_.address()});
}

// `done` runs up to 201 times, 100 ms apart and once more at the end, so it has to bear repeating.
// The time it takes itself comes on top of the 20 seconds.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}
