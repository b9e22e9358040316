#include "platform/user/sessionend.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/base/mainthread.h"
#include "platform/user/internal.h"

namespace rd::session {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
struct sigaction before[3];
std::thread reader;

void onSignal(int) {
  int saved = errno;
  char byte = 1;
  ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
  (void)ignored;
  errno = saved;
}

void readSignals(int fd) {
  char byte;
  for (;;) {
    ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the write end is closed: released
    rd::mainthread::post(endRequested);
  }
  ::close(fd);
}

}  // namespace

void catchEndSignals() {
  if (pipeEnds[1] >= 0) return;
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  // A full pipe drops the signal: one is pending already.
  ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  reader = std::thread(readSignals, pipeEnds[0]);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], nullptr, &before[i]);
    // What was ignored at the start stays ignored: under nohup a hang-up must not end it.
    if (before[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

void releaseEndSignals() {
  if (pipeEnds[1] < 0) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
  ::close(pipeEnds[1]);
  pipeEnds[1] = -1;
  reader.join();
  pipeEnds[0] = -1;
}

void endRequested() {
  auto loops = rd::user::modalStack();
  // Loops of windows that are gone no longer run.
  std::erase_if(loops, [](const rd::user::ModalEntry& e) { return e.window && !rd::user::find(e.window); });
  if (loops.size() == 1 && loops.front().window) {
    rd::user::Window* w = rd::user::find(loops.front().window);
    if (w && !w->isChild() && (w->style & WS_SYSMENU)) {
      PostMessageA(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    }
  }
  PostQuitMessage(0);
}

}  // namespace rd::session
