// The screen in use and the way the window layer tells it what changed. Until a process
// start or a test installs one, a screen that waits for nothing stands in.
#include "platform/base/mainthread.h"
#include "platform/user/internal.h"

namespace rd {
namespace {

// Used until a screen is installed (unit tests that only send messages): a wait has
// nothing to wait for, so it returns at once.
class NoScreen final : public Screen {
 public:
  void wait(std::optional<Millis>) override {}
};

NoScreen noScreen;
Screen* current = &noScreen;

}  // namespace

Screen& screen() { return *current; }

void setScreen(Screen* s) {
  current = s ? s : &noScreen;
  mainthread::setWaker([] { screen().wake(); });
}

}  // namespace rd

namespace rd::user {

void tellScreen(HWND hwnd, Change what) { screen().changed(hwnd, what); }

}  // namespace rd::user
