// A screen that starts the real one when it is first needed: the player's dialog and its
// first play run before Qt and its fonts, which take longer than both. Until then it
// answers the screen's size and work area as read from the display (earlydesktop.h) and
// keeps what changed, which the real screen is told when it starts: it then makes the
// widgets of the windows that already exist. Whatever asks more (a wait, a menu, a
// font's measure) starts it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/user/screen.h"
#include "screens/qt/earlydesktop.h"

namespace rd::qt {

class LazyScreen final : public rd::Screen {
 public:
  using Start = std::function<std::unique_ptr<rd::Screen>()>;
  LazyScreen(EarlyDesktop early, Start start);
  ~LazyScreen() override;
  LazyScreen(const LazyScreen&) = delete;
  LazyScreen& operator=(const LazyScreen&) = delete;

  // The lazy screen whose real one has not started yet, or null.
  static LazyScreen* current();
  // The real screen, started now if it is not yet.
  rd::Screen& started();
  bool hasStarted() const { return ready_.load() != nullptr; }

  void changed(HWND window, Change what) override;
  void trayChanged() override;
  bool trayIconUnseen(HWND window) const override;
  void flash(HWND window) override;
  void menuOpened(HMENU menu, int x, int y, UINT flags, HWND owner) override;
  void menuClosed(HMENU menu) override;
  void moveOrSize(HWND window, bool size) override;
  void wait(std::optional<Millis> deadline) override;
  void wake() override;

  SIZE screenSize() const override;
  RECT workArea() const override;
  SIZE dialogBaseUnits(const std::string& font, int pointSize) const override;
  int menuBarHeight() const override;
  int captionHeight() const override;
  int frameWidth() const override;

 private:
  // Windows placed on the early work area are kept within the real one where the two
  // differ, as a window manager keeps them on the screen.
  void replace(const std::vector<HWND>& windows);

  EarlyDesktop early_;
  Start start_;
  std::unique_ptr<rd::Screen> real_;
  std::atomic<rd::Screen*> ready_{nullptr};
  std::atomic<bool> wakeMissed_{false};
  std::vector<std::pair<HWND, Change>> changes_;
  bool trayChanged_ = false;
};

}  // namespace rd::qt
