#include "support/privatebus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace testbus {

PrivateBus::PrivateBus() {
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string session = "--session", nofork = "--nofork", print = "--print-address=1";
  char* argv[] = {const_cast<char*>("dbus-daemon"), session.data(), nofork.data(), print.data(), nullptr};
  // Only PATH: nothing of the test's own session leaks into the daemon.
  std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  char* envp[] = {path.data(), nullptr};
  if (posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, argv, envp) != 0) daemon_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  char c;
  while (daemon_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') address_ += c;
  close(fds[0]);
}

PrivateBus::~PrivateBus() {
  if (daemon_ <= 0) return;
  kill(daemon_, SIGTERM);
  waitpid(daemon_, nullptr, 0);
}

}  // namespace testbus
