// The Qt screen: what changed is noted and applied to the widgets before each wait,
// with the colours asked again where a window repaints; then Qt's events run once.
#include "screens/qt/widgetscreen.h"

#include <QFontMetrics>
#include <QScreen>
#include <climits>

#include "screens/qt/accessible.h"
#include "screens/qt/colors.h"
#include "screens/qt/fonts.h"
#include "screens/qt/inputfilter.h"
#include "screens/qt/menus.h"
#include "screens/qt/qtscreen.h"
#include "screens/qt/style.h"
#include "screens/qt/tray.h"
#include "screens/qt/x11.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

// Keeps Qt widgets in step with the platform's windows. changed and resync note work in dirty_ and
// forced_; flush makes missing widgets, syncs them, applies owners and shown states, then the
// focus, and wait calls it before Qt's events run. The platform's state is looked up afresh
// between steps, since the program's handlers can run there and destroy windows. What the window
// manager does to a window arrives in managerMinimized, which passes it to the platform, holds a
// modal group, or has flush put the widget back.
WidgetScreen* instance = nullptr;
std::function<void()> waitListener;

// Change values serve as shift counts, so they must stay below the width of an unsigned; a value
// of 3 gives the mask 8.
constexpr unsigned bit(Change what) { return 1u << static_cast<unsigned>(what); }
// The changes after which flush asks for a window's colours again; one noted with Shown alone is
// synced without running the colour handlers.
constexpr unsigned kRepaint = bit(Change::Created) | bit(Change::Invalidated) | bit(Change::Enabled);

// Posted from any thread to end a wait.
class Waker final : public QObject {
 public:
  explicit Waker(std::atomic<bool>* pending) : pending_(pending) {}
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    // Cleared on delivery, so the next wake posts a new event; wakes before that share the one
    // already queued.
    pending_->store(false);
    return true;
  }

 private:
  std::atomic<bool>* pending_;
};

}  // namespace

WidgetScreen::WidgetScreen(std::unique_ptr<QApplication> app)
    : app_(std::move(app)),
      waker_(std::make_unique<Waker>(&wakePending_)),
      input_(std::make_unique<InputFilter>()),
      tray_(std::make_unique<TrayIcons>()),
      menus_(std::make_unique<PopupMenus>()) {
  instance = this;
  deadline_.setSingleShot(true);
  // Qt's default coarse timer may be some percent off, which would end a long wait noticeably
  // early or late.
  deadline_.setTimerType(Qt::PreciseTimer);
  qApp->installEventFilter(input_.get());
}

WidgetScreen::~WidgetScreen() {
  qApp->removeEventFilter(input_.get());
  menus_.reset();
  tray_.reset();
  // A control already deleted along with its holder has left a null guarded pointer, and deleting
  // null does nothing.
  for (auto& [h, c] : controls_) delete c.data();
  for (auto& [h, t] : tops_) delete t.data();
  controls_.clear();
  tops_.clear();
  if (instance == this) instance = nullptr;
  input_.reset();
  waker_.reset();
  // Last, since no widget may outlive the QApplication.
  app_.reset();
}

WidgetScreen* WidgetScreen::current() { return instance; }

void setWaitListener(std::function<void()> listener) { waitListener = std::move(listener); }

// Destruction is applied at once. Other changes wait for flush as bits in the window's entry, so
// several changes to one window cost one sync.
void WidgetScreen::changed(HWND window, Change what) {
  if (what == Change::Destroyed) {
    // Asked before drop, which removes the entry that top looks up.
    bool wasTop = top(window) != nullptr;
    drop(window);
    // A tray icon its window left behind goes with the window.
    if (wasTop) tray_->update();
    return;
  }
  dirty_[window] |= bit(what);
}

// For a widget whose shown state was changed from outside: applyShown otherwise does nothing when
// the platform's wish equals the last one it applied.
void WidgetScreen::resync(HWND window) {
  forced_.insert(window);
  dirty_[window] |= bit(Change::Shown);
}

void WidgetScreen::managerMinimized(HWND window, bool minimized) {
  const rd::user::Window* w = rd::user::view(window);
  TopWindow* t = top(window);
  if (!w || !t || !w->visible()) return;
  // The hold is lifted from each window before it is restored: showNormal reports back here, and
  // that report must end at the comparison below.
  if (!minimized && t->held()) {
    for (TopWindow* g : groupOf(window)) {
      g->setHeld(false);
      if (g->isMinimized()) g->showNormal();
    }
    reassertActive();
    return;
  }
  // Equal states mean the platform's own change has come back as a report; a held window's
  // minimising is ours.
  if (minimized == w->minimized || t->held()) return;
  if (minimized && !rd::input::minimizeBox(window)) {
    auto group = groupOf(window);
    if (group.size() > 1) {
      // The whole group is marked before any of it is minimised, because each showMinimized
      // reports back here and must find its window held. A group of one is not held but falls
      // through to resync, which puts the window back.
      for (TopWindow* g : group) g->setHeld(true);
      for (TopWindow* g : group)
        if (!g->isMinimized()) g->showMinimized();
      return;
    }
  } else if (!minimized) {
    rd::input::taskbarClick(window);
  }
  // The platform may have accepted the change or refused it; either way the next flush makes the
  // widget follow its state.
  resync(window);
}

// Climbs the owners to the root, then collects the visible windows whose own chain of owners leads
// to that root. If A owns B and B owns C, a call for C climbs to A and returns those of A, B and C
// that are visible. The limit of 16 steps ends the climb even if owners form a ring.
std::vector<TopWindow*> WidgetScreen::groupOf(HWND window) const {
  HWND root = window;
  for (int depth = 0; depth < 16; ++depth) {
    const rd::user::Window* w = rd::user::view(root);
    if (!w || !w->owner || !rd::user::view(w->owner)) break;
    root = w->owner;
  }
  std::vector<TopWindow*> out;
  for (const auto& [h, t] : tops_) {
    const rd::user::Window* w = rd::user::view(h);
    if (!t || !w || !w->visible()) continue;
    HWND up = h;
    for (int depth = 0; up && up != root && depth < 16; ++depth) up = rd::user::view(up) ? rd::user::view(up)->owner : nullptr;
    if (up == root) out.push_back(t.data());
  }
  return out;
}

void WidgetScreen::drop(HWND window) {
  dirty_.erase(window);
  forced_.erase(window);
  // Forgotten, so that a later window with the same handle value still counts as a change of
  // activation in syncFocus.
  if (active_ == window) active_ = nullptr;
  if (auto it = controls_.find(window); it != controls_.end()) {
    if (it->second) {
      it->second->hide();
      // Not deleted directly, since this may run inside one of the widget's own event handlers;
      // wait sends the deferred deletion.
      it->second->deleteLater();
    }
    controls_.erase(it);
  }
  if (auto it = tops_.find(window); it != tops_.end()) {
    if (it->second) {
      it->second->hide();
      it->second->deleteLater();
    }
    tops_.erase(it);
  }
}

TopWindow* WidgetScreen::top(HWND window) const {
  auto it = tops_.find(window);
  return it != tops_.end() ? it->second.data() : nullptr;
}

ControlHost* WidgetScreen::control(HWND window) const {
  auto it = controls_.find(window);
  return it != controls_.end() ? it->second.data() : nullptr;
}

std::vector<TopWindow*> WidgetScreen::tops() const {
  std::vector<TopWindow*> out;
  for (const auto& [h, t] : tops_)
    if (t) out.push_back(t.data());
  return out;
}

QMenu* WidgetScreen::openMenu() const { return menus_->open(); }

TopWindow* WidgetScreen::ensureTop(HWND window) {
  if (TopWindow* t = top(window)) return t;
  const rd::user::Window* w = rd::user::view(window);
  if (!w || w->isChild()) return nullptr;
  auto* t = new TopWindow(*w);
  // Stored before the children are made: ensureControl asks for its parent through ensureTop and
  // must find this window, or the two would recurse.
  tops_[window] = t;
  if (w->owner) ensureTop(w->owner);
  t->sync(*w);
  refreshColors(window);
  // The controls in template order, which is Windows' order of creation: later ones lie
  // above earlier ones (a group box under its buttons).
  for (HWND child : w->children) ensureControl(child);
  return t;
}

// Makes the chain of holders first, from the parent upwards, then the control inside it. Gives
// null, and stores nothing, when the window is no child, has lost its parent or has no widget
// kind.
ControlHost* WidgetScreen::ensureControl(HWND window) {
  if (ControlHost* c = control(window)) return c;
  const rd::user::Window* w = rd::user::view(window);
  if (!w || !w->isChild()) return nullptr;
  const rd::user::Window* parent = rd::user::view(w->parent);
  if (!parent) return nullptr;
  QWidget* holder = nullptr;
  if (parent->isChild()) {
    holder = ensureControl(w->parent);
  } else if (TopWindow* t = ensureTop(w->parent)) {
    holder = t->client();
  }
  if (!holder) return nullptr;
  if (ControlHost* c = control(window)) return c;  // made while making the parent
  ControlHost* c = createControl(*w, holder);
  if (!c) return nullptr;
  controls_[window] = c;
  c->sync(*w);
  refreshColors(window);
  return c;
}

void WidgetScreen::refreshColors(HWND window) {
  if (!rd::user::view(window)) return;
  // Asking may run the program's handlers, so the widget is looked up afterwards, when it may
  // already be gone.
  ControlColors colors = resolve(rd::user::controlColors(window));
  if (ControlHost* c = control(window)) c->setColors(colors);
  else if (TopWindow* t = top(window)) t->setColors(colors);
}

// Runs once, at the first flush or tray change, whichever comes first. QApplication takes
// ownership of the style.
void WidgetScreen::dress() {
  if (dressed_) return;
  dressed_ = true;
  // Qt's "Windows" style is the look of the program's own time and place, whatever the
  // desktop's theme; the colours are the platform's system colours.
  QApplication::setStyle(createStyle());
  QApplication::setPalette(systemPalette());
  QApplication::setFont(systemFont());
}

void WidgetScreen::flush() {
  // A handler run from here can lead to another flush; that call returns, and what it wanted stays
  // in dirty_ for the rounds below or the next flush.
  if (flushing_) return;
  dress();
  flushing_ = true;
  // Asking for colours runs the program's handlers, which may change windows again.
  for (int round = 0; round < 4 && !dirty_.empty(); ++round) {
    // Taken out whole, so changes noted by handlers go into a fresh map and not the one being
    // walked. After four rounds the rest waits for the next flush, so handlers that keep
    // invalidating windows cannot hold it here.
    auto pending = std::exchange(dirty_, {});
    for (const auto& [h, bits] : pending) {
      const rd::user::Window* w = rd::user::view(h);
      if (!w) {
        drop(h);
      } else if (!w->isChild()) {
        TopWindow* t = top(h);
        if (!t) continue;  // ensureTop below makes and syncs it
        t->sync(*w);
      }
    }
    for (const auto& [h, bits] : pending) {
      const rd::user::Window* w = rd::user::view(h);
      if (!w) continue;
      if (!w->isChild()) {
        bool made = !top(h);
        ensureTop(h);
        // A new widget was synced and coloured while being made.
        if (made) continue;
      } else {
        bool made = !control(h);
        ControlHost* c = ensureControl(h);
        if (!c || made) continue;
        c->sync(*w);
      }
      if (bits & kRepaint) refreshColors(h);
      announce(h, bits);
    }
  }
  // Showing and hiding may run Qt's and then the program's handlers: over copies.
  std::vector<std::pair<HWND, QPointer<TopWindow>>> tops(tops_.begin(), tops_.end());
  // Owners are set for all windows before any is shown, so the manager knows the transient parent
  // when it maps a window.
  for (const auto& [h, t] : tops) {
    const rd::user::Window* w = rd::user::view(h);
    if (!w || !t) continue;
    // An owned window stays above its owner while that shows (a hidden owner would
    // hide it with some window managers).
    const rd::user::Window* owner = rd::user::view(w->owner);
    t->setOwner(owner && owner->visible() && !owner->minimized ? top(w->owner) : nullptr);
  }
  for (const auto& [h, t] : tops)
    if (const rd::user::Window* w = rd::user::view(h); w && t) t->applyShown(*w, forced_.count(h) != 0);
  forced_.clear();
  std::vector<QPointer<ControlHost>> controls;
  for (const auto& [h, c] : controls_) controls.push_back(c);
  for (const auto& c : controls)
    if (c) c->afterShown();
  // After the showing, because only a visible window is activated.
  syncFocus();
  flushing_ = false;
}

void WidgetScreen::syncFocus() {
  HWND active = GetActiveWindow();
  // Raised only when the platform's active window changes, not at each flush, which would keep
  // lifting it over other programs' windows.
  if (active != active_) {
    active_ = active;
    if (TopWindow* t = top(active); t && t->isVisible() && !t->isMinimized()) {
      if (QGuiApplication::platformName() != QLatin1String("offscreen")) t->raise();  // it has no stacking
      t->activateWindow();
    }
  }
  HWND focus = GetFocus();
  QWidget* want = nullptr;
  if (ControlHost* c = control(focus)) want = c->inputWidget();
  else if (TopWindow* t = top(focus)) want = t;
  if (want) {
    // Compared with the focus its window remembers, which holds while the window is inactive too,
    // so repeated flushes do not set it again.
    if (want->window()->focusWidget() != want) want->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Nothing of the program has the focus: no caret, no focus rectangle.
  for (const auto& [h, t] : tops_)
    if (t && t->focusWidget()) t->focusWidget()->clearFocus();
}

void WidgetScreen::wait(std::optional<Millis> deadline) {
  flush();
  announcePressed();
  if (waitListener) waitListener();
  // Stays -1 without a deadline, which waits for an event with no timer; 0 means the deadline has
  // passed, and events are handled without waiting. A deadline of 1500 at time 1200 gives 300, and
  // the timer ends the wait.
  long long ms = -1;
  // A manual clock moves only when a test says so: there is nothing to wait for.
  if (deadline && !rd::clock().isManual()) ms = std::max<long long>(0, *deadline - rd::clock().now());
  if (ms == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    // A wait too long for the timer's int is cut to INT_MAX and simply ends early.
    if (ms > 0) deadline_.start(static_cast<int>(std::min<long long>(ms, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Another event may have ended the wait; a timer left running would cut a later one short.
    deadline_.stop();
  }
  tray_->watchArea();
  // processEvents outside exec() leaves deleteLater objects alone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WidgetScreen::wake() {
  // postEvent may be called from any thread and takes ownership of the event.
  if (!wakePending_.exchange(true)) QCoreApplication::postEvent(waker_.get(), new QEvent(QEvent::User));
}

SIZE WidgetScreen::screenSize() const {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return Screen::screenSize();
  QSize size = s->geometry().size();
  return SIZE{size.width(), size.height()};
}

RECT WidgetScreen::workArea() const {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return Screen::workArea();
  QRect r = s->availableGeometry();
  // A RECT's right and bottom lie just outside, while QRect's right() is the last column inside:
  // an area 1920 wide from 0 gives 1920, not 1919.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

SIZE WidgetScreen::dialogBaseUnits(const std::string& font, int pointSize) const {
  return rd::qt::dialogBaseUnits(font, pointSize);
}

int WidgetScreen::menuBarHeight() const { return QFontMetrics(systemFont()).height() + 6; }

void WidgetScreen::trayChanged() {
  dress();
  tray_->update();
}

bool WidgetScreen::trayIconUnseen(HWND window) const { return tray_->unseen(window); }

void WidgetScreen::flash(HWND window) {
  if (TopWindow* t = top(window)) QApplication::alert(t);
}

void WidgetScreen::menuOpened(HMENU menu, int x, int y, UINT flags, HWND owner) {
  // Pending changes are applied first, so the menu opens over windows that are up to date.
  flush();
  menus_->open(menu, x, y, flags, owner);
}

void WidgetScreen::menuClosed(HMENU menu) { menus_->close(menu); }

void WidgetScreen::moveOrSize(HWND window, bool size) {
  flush();
  if (TopWindow* t = top(window); t && t->isVisible()) x11::startKeyboardMoveOrSize(t, size);
}

}  // namespace rd::qt
