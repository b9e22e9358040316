// The same work in two processes at once, for what must hold between processes (files
// that two writers share): the child is forked, both start at one signal.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace rdtest {

// Runs work(0) in a child and work(1) here, from the same moment; true when both gave true.
inline bool inTwoProcesses(const std::function<bool(int)>& work) {
  int go[2];
  if (::pipe(go) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    char byte;
    ::close(go[1]);
    bool started = ::read(go[0], &byte, 1) == 1;
    ::_exit(started && work(0) ? 0 : 1);  // no test framework teardown in the child
  }
  ::close(go[0]);
  bool released = ::write(go[1], "x", 1) == 1;
  ::close(go[1]);
  bool mine = released && work(1);
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  return waited == child && mine && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace rdtest
