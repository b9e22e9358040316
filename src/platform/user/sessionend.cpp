#include "platform/user/sessionend.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/mainthread.h"
#include "platform/user/internal.h"

namespace rd::session {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
struct sigaction before[3];
// Never destroyed: a library may end the process with exit() while it reads (Qt does when
// its X server goes), and a joinable std::thread destroyed then aborts the process.
std::thread& reader = *new std::thread;

// How long the UI thread may take to pick up an end before the signal ends the process
// itself: it can be stuck in a call that does not return (an open() at the start).
constexpr auto kGrace = std::chrono::seconds(5);

std::mutex takenMutex;
std::condition_variable takenChanged;
bool taken = false;
bool releasing = false;  // the program is ending already

void onSignal(int number) {
  int saved = errno;
  char byte = static_cast<char>(number);
  ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
  (void)ignored;
  errno = saved;
}

void endNow(int number) {
  ::signal(number, SIG_DFL);
  ::raise(number);
  ::_exit(128 + number);
}

void readSignals(int fd) {
  char byte;
  for (;;) {
    ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the write end is closed: released
    {
      std::lock_guard<std::mutex> lock(takenMutex);
      taken = false;
    }
    rd::mainthread::post([] {
      {
        std::lock_guard<std::mutex> lock(takenMutex);
        taken = true;
      }
      takenChanged.notify_all();
      endRequested();
    });
    std::unique_lock<std::mutex> lock(takenMutex);
    if (!takenChanged.wait_for(lock, kGrace, [] { return taken || releasing; })) endNow(static_cast<unsigned char>(byte));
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
  {
    std::lock_guard<std::mutex> lock(takenMutex);
    releasing = true;
  }
  takenChanged.notify_all();
  ::close(pipeEnds[1]);
  pipeEnds[1] = -1;
  reader.join();
  pipeEnds[0] = -1;
  std::lock_guard<std::mutex> lock(takenMutex);
  releasing = false;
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
