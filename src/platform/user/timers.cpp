// Window timers on the platform clock. A due timer is marked; its WM_TIMER is made up
// when the queue holds no posted message, one per timer however late it is.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/mainthread.h"
#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace rd::user {
namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  Clock::AlarmId alarm = 0;
  bool due = false;
  Millis dueAt = 0;   // when it became due (orders WM_TIMER of several due timers)
  Millis nextAt = 0;  // when the armed alarm fires
};

std::vector<Timer>& timers() {
  static std::vector<Timer> t;
  return t;
}

Timer* findTimer(HWND hwnd, UINT_PTR id) {
  for (auto& t : timers())
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

// Arms the next alarm and, when it fires, arms itself again, so a timer repeats until it is
// cancelled. The next time counts from the clock at that moment: with interval 100, an alarm for
// 1100 handled when the clock reads 1130 is followed by one at 1230.
void arm(Timer& t) {
  HWND hwnd = t.hwnd;
  UINT_PTR id = t.id;
  Millis at = clock().now() + t.interval;
  t.nextAt = at;
  // The callback keeps the window and id rather than a pointer, because adding or erasing timers
  // moves the vector's elements.
  t.alarm = clock().schedule(at, [hwnd, id, at] {
    Timer* timer = findTimer(hwnd, id);
    if (!timer) return;
    // Further alarms before the message is taken keep the first due time, so a waiting timer does
    // not lose its turn.
    if (!timer->due) timer->dueAt = at;
    timer->due = true;
    arm(*timer);
    mainthread::wake();
  });
}

}  // namespace

bool takeTimerMessage(MSG& msg, HWND filter, bool remove) {
  Timer* best = nullptr;
  for (auto& t : timers()) {
    if (!t.due) continue;
    if (filter && t.hwnd != filter) continue;
    // The timer that has been due longest goes first; on a tie the earlier entry in the list
    // stays.
    if (!best || t.dueAt < best->dueAt) best = &t;
  }
  if (!best) return false;
  msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), GetTickCount(), {}};
  // A look without removal leaves the mark, so the same WM_TIMER is found again.
  if (remove) best->due = false;
  return true;
}

void destroyTimersOf(HWND hwnd) {
  auto& all = timers();
  for (auto& t : all)
    if (t.hwnd == hwnd) clock().cancel(t.alarm);
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), all.end());
}

std::optional<Millis> timerRemaining(HWND hwnd, UINT_PTR id) {
  Timer* t = findTimer(hwnd, id);
  if (!t) return std::nullopt;
  // A due timer has nothing left to wait for, though its next alarm is already armed.
  if (t->due) return 0;
  return t->nextAt - clock().now();
}

}  // namespace rd::user

using namespace rd::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (elapse < 10) elapse = 10;  // USER_TIMER_MINIMUM
  // Setting an existing timer again restarts its full interval and drops a WM_TIMER not yet taken.
  if (Timer* old = findTimer(hwnd, id)) {
    rd::clock().cancel(old->alarm);
    old->interval = elapse;
    old->proc = proc;
    old->due = false;
    arm(*old);
  } else {
    timers().push_back(Timer{hwnd, id, elapse, proc});
    arm(timers().back());
  }
  if (rd::trace::enabled()) rd::trace::event("timer set " + std::to_string(id) + " " + std::to_string(elapse));
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& all = timers();
  auto it = std::find_if(all.begin(), all.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == all.end()) return FALSE;
  rd::clock().cancel(it->alarm);
  all.erase(it);
  if (rd::trace::enabled()) rd::trace::event("timer kill " + std::to_string(id));
  return TRUE;
}
