/*
 * Passes calls on to the real screen once it exists; before that a call is answered from the early
 * readings, noted for later, or made to start it. The handover in started() has a fixed order:
 * noted window changes, the tray, the pointer wake() reads, a missed wake, and last the moving of
 * windows. wake() touches only the atomics, so it can come from another thread; the other members
 * have no such guard.
 */
#include "screens/qt/lazyscreen.h"

#include <algorithm>

#include "screens/qt/fonts.h"
#include "platform/user/input.h"
#include "platform/user/view.h"

namespace rd::qt {
namespace {

LazyScreen* unstarted = nullptr;

}  // namespace

LazyScreen::LazyScreen(EarlyDesktop early, Start start) : early_(early), start_(std::move(start)) { unstarted = this; }

LazyScreen::~LazyScreen() {
  if (unstarted == this) unstarted = nullptr;
}

LazyScreen* LazyScreen::current() { return unstarted; }

rd::Screen& LazyScreen::started() {
  if (real_) return *real_;
  // Set before the notes are replayed, so a change reported during the replay goes straight to the
  // real screen instead of into the emptied list.
  real_ = start_();
  if (unstarted == this) unstarted = nullptr;
  std::vector<HWND> made;
  for (const auto& [window, what] : std::exchange(changes_, {})) {
    real_->changed(window, what);
    if (what == Change::Created) made.push_back(window);
  }
  if (std::exchange(trayChanged_, false)) real_->trayChanged();
  // From here wake() reaches the real screen; an earlier one has only set wakeMissed_.
  ready_.store(real_.get());
  // A wake that came while there was nothing to wake ends the first wait at once.
  if (wakeMissed_.exchange(false)) real_->wake();
  replace(made);
  return *real_;
}

// On an area from 0 to 1920 a window 300 wide at 1800 moves to 1620. One 2000 wide gets min(0,
// -80), then max(0, -80) = 0: the left and top edges win when it does not fit.
void LazyScreen::replace(const std::vector<HWND>& windows) {
  RECT area = real_->workArea();
  if (area.left == early_.workArea.left && area.top == early_.workArea.top && area.right == early_.workArea.right &&
      area.bottom == early_.workArea.bottom)
    return;
  for (HWND window : windows) {
    const rd::user::Window* w = rd::user::view(window);
    if (!w || w->isChild()) continue;
    RECT r = w->rect;
    LONG width = r.right - r.left, height = r.bottom - r.top;
    LONG left = std::max(area.left, std::min(r.left, area.right - width));
    LONG top = std::max(area.top, std::min(r.top, area.bottom - height));
    if (left != r.left || top != r.top) rd::input::placed(window, RECT{left, top, left + width, top + height});
  }
}

void LazyScreen::changed(HWND window, Change what) {
  if (real_) return real_->changed(window, what);
  changes_.emplace_back(window, what);
}

void LazyScreen::trayChanged() {
  if (real_) return real_->trayChanged();
  trayChanged_ = true;
}

bool LazyScreen::trayIconUnseen(HWND window) const {
  return const_cast<LazyScreen*>(this)->started().trayIconUnseen(window);
}

void LazyScreen::flash(HWND window) { started().flash(window); }

void LazyScreen::menuOpened(HMENU menu, int x, int y, UINT flags, HWND owner) {
  started().menuOpened(menu, x, y, flags, owner);
}

void LazyScreen::menuClosed(HMENU menu) { started().menuClosed(menu); }

void LazyScreen::moveOrSize(HWND window, bool size) { started().moveOrSize(window, size); }

void LazyScreen::wait(std::optional<Millis> deadline) { started().wait(deadline); }

void LazyScreen::wake() {
  if (rd::Screen* s = ready_.load()) return s->wake();
  // Flag first, then the pointer again, while started() stores the pointer and then takes the
  // flag: whichever runs second sees the other, so no wake is lost, though one may be delivered
  // twice.
  wakeMissed_.store(true);
  // Started meanwhile: its start may have looked before the flag was set.
  if (rd::Screen* s = ready_.load()) s->wake();
}

SIZE LazyScreen::screenSize() const { return real_ ? real_->screenSize() : early_.size; }

RECT LazyScreen::workArea() const { return real_ ? real_->workArea() : early_.workArea; }

SIZE LazyScreen::dialogBaseUnits(const std::string& font, int pointSize) const {
  // Sizes known in advance spare the start; any other font has to be measured by the real screen.
  if (!real_)
    if (auto fixed = fixedBaseUnits(font, pointSize)) return *fixed;
  return const_cast<LazyScreen*>(this)->started().dialogBaseUnits(font, pointSize);
}

int LazyScreen::menuBarHeight() const { return const_cast<LazyScreen*>(this)->started().menuBarHeight(); }

// The Qt screen's windows get their frames from the window manager: none of their own.
int LazyScreen::captionHeight() const { return real_ ? real_->captionHeight() : 0; }

int LazyScreen::frameWidth() const { return real_ ? real_->frameWidth() : 0; }

}  // namespace rd::qt
