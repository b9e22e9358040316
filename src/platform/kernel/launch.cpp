/*
 * Launches programs detached from this process and finds out which ones are present. A launch
 * resolves the name to a file, prepares arguments and environment, then forks twice, and a pipe
 * carries an exec failure back to the caller. The launch and the installed check share one lookup.
 */
#include "platform/kernel/launch.h"

#include "platform/base/environment.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace fs = std::filesystem;

namespace rd::launch {
namespace {

bool executable(const fs::path& p) { return !p.empty() && access(p.c_str(), X_OK) == 0 && !fs::is_directory(p); }

fs::path onPath(const std::string& name) {
  // A name with a slash is tested as a path and never searched for on PATH.
  if (name.find('/') != std::string::npos) return executable(name) ? fs::path(name) : fs::path();
  const std::string& path = rd::environment().path;
  std::stringstream dirs(path.empty() ? "/usr/bin:/bin" : path);
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && executable(fs::path(dir) / name)) return fs::path(dir) / name;
  return {};
}

}  // namespace

bool start(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  fs::path program = onPath(argv[0]);
  if (program.empty()) return false;
  std::vector<char*> args;
  std::vector<std::string> copy = argv;
  // The pointers lead into copy, which must not change or go away before the exec.
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  std::string file = program.string();
  // Gathered before the fork: the child may only exec.
  std::vector<std::string> environment = rd::environmentForPrograms();
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A grandchild, so that nobody has to wait for the program to end.
  int report[2];
  // Close-on-exec makes a successful exec close the grandchild's write end, which the parent reads
  // as end of file.
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    setsid();
    pid_t grandchild = fork();
    if (grandchild == 0) {
      int devnull = open("/dev/null", O_RDONLY);
      if (devnull >= 0) dup2(devnull, 0);
      execve(file.c_str(), args.data(), envp.data());
      int e = errno;
      ssize_t ignored = write(report[1], &e, sizeof e);
      (void)ignored;
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  // Without this the parent would hold a write end itself, and the read below would never end
  // after a successful exec.
  close(report[1]);
  int status = 0;
  // Reaps the middle process, which exits right after its fork.
  waitpid(child, &status, 0);
  int execError = 0;
  ssize_t n = read(report[0], &execError, sizeof execError);  // closes on a successful exec
  close(report[0]);
  // A failed exec sends its errno, so n is then sizeof(int), not 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n <= 0;
}

std::string firstInstalled(const std::vector<std::string>& candidates) {
  for (const auto& c : candidates)
    if (!onPath(c).empty()) return c;
  return {};
}

fs::path companion(const std::string& variable, const char* fileName) {
  if (!variable.empty()) return fs::path(variable);
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the bare name is left, which start() looks up on PATH.
  return ec ? fs::path(fileName) : self.parent_path() / fileName;
}

}  // namespace rd::launch
