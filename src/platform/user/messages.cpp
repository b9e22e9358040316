// Sending, posting and retrieving messages.
#include <deque>
#include <mutex>
#include <optional>

#include "platform/base/clock.h"
#include "platform/base/mainthread.h"
#include "platform/user/internal.h"
#include "platform/user/queue.h"
#include "platform/user/recorder.h"
#include "platform/user/window.h"

namespace rd::user {
namespace {

struct Posted {
  MSG msg;
  bool mouse = false;  // mouse input, for the capture window when it is taken
  std::optional<KeyModifiers> keys;  // keyboard input: Shift and Alt as they were held
};

// Guards the queue against posts from other threads. The posting functions release it before they
// wake the main thread.
std::mutex queueMutex;
std::deque<Posted> posted;
bool quitPending = false;
int quitCode = 0;

// A window filter also lets through messages for its descendants. First and last both 0 mean no
// range; otherwise both ends are included.
bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

// A mouse message as the capture has it: for the capture window, at its point there.
MSG captured(MSG m) {
  HWND capture = GetCapture();
  if (!capture || capture == m.hwnd) return m;
  m.hwnd = capture;
  // pt holds the screen point fixed at posting, so it can be converted to the client area of
  // whichever window has the capture now.
  m.lParam = lParamOf(screenToClient(capture, m.pt));
  return m;
}

// Takes the first match in posting order and leaves earlier ones that do not match in place. Even
// a mere peek changes the queue on its way: keys get their target and messages for vanished
// windows are erased.
bool takePosted(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
  std::lock_guard lock(queueMutex);
  for (auto it = posted.begin(); it != posted.end();) {
    if (it->msg.hwnd == kKeyboard) {
      // A key goes to the focus as it is when the scan reaches it, or else to the active window;
      // with neither it is dropped. The target is written into the entry, so a later change of
      // focus does not redirect it.
      HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
      if (!target) {
        it = posted.erase(it);
        continue;
      }
      it->msg.hwnd = target;
    }
    // Messages for windows that are gone are dropped, as Windows does.
    if (it->msg.hwnd && !find(it->msg.hwnd)) {
      it = posted.erase(it);
      continue;
    }
    MSG m = it->mouse ? captured(it->msg) : it->msg;
    if (matches(m, filter, first, last)) {
      msg = m;
      if (remove) {
        // Applied only as the key leaves the queue, so the modifier state matches the key being
        // handled, not one still waiting.
        if (it->keys) setKeyModifiers(*it->keys);
        posted.erase(it);
      } else {
        it->msg = m;  // where it goes is settled when it is first seen
        it->mouse = false;
      }
      return true;
    }
    ++it;
  }
  return false;
}

// WM_PAINT is made up from the needsPaint flags, so several invalidations before a paint yield one
// message. The flag stays set here: until BeginPaint or DispatchMessageA clears it, the same
// window is found again. A top-level window comes before its children.
bool paintMessage(MSG& msg, HWND filter) {
  for (HWND top : topLevelWindows()) {
    Window* t = find(top);
    if (!t || !t->visible()) continue;
    std::vector<HWND> order{top};
    order.insert(order.end(), t->children.begin(), t->children.end());
    for (HWND h : order) {
      Window* w = find(h);
      if (!w || !w->needsPaint || !w->visible()) continue;
      if (filter && h != filter && !IsChild(filter, h)) continue;
      msg = MSG{h, WM_PAINT, 0, 0, GetTickCount(), {}};
      return true;
    }
  }
  return false;
}

}  // namespace

// Pending tasks and due alarms run first, so what they post can be returned by this same call. The
// order after that is the priority: posted messages, quit, paint, timers. Thus a quit waits until
// no posted message matches, and timers come up only when nothing needs painting.
bool nextMessage(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
  collectGarbage();
  mainthread::runPending();
  clock().fireDue();
  if (takePosted(msg, filter, first, last, remove)) return true;
  if (quitPending && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, GetTickCount(), {}};
    if (remove) quitPending = false;
    return true;
  }
  if ((first == 0 || (WM_PAINT >= first && WM_PAINT <= last)) && paintMessage(msg, filter)) return true;
  if ((first == 0 || (WM_TIMER >= first && WM_TIMER <= last)) && takeTimerMessage(msg, filter, remove))
    return true;
  return false;
}

void postMouse(HWND window, UINT msg, WPARAM keys, POINT at) {
  {
    std::lock_guard lock(queueMutex);
    posted.push_back(Posted{MSG{window, msg, keys, lParamOf(at), GetTickCount(), clientToScreen(window, at)}, true, std::nullopt});
  }
  rd::mainthread::wake();
}

void postKey(UINT msg, WPARAM wParam, LPARAM lParam, KeyModifiers held) {
  {
    std::lock_guard lock(queueMutex);
    // kKeyboard holds the place of the window until takePosted settles the target.
    posted.push_back(Posted{MSG{kKeyboard, msg, wParam, lParam, GetTickCount(), {}}, false, held});
  }
  rd::mainthread::wake();
}

// Returns at once if a message, a quit or a task is already there. Otherwise the screen is given
// the next alarm, so that the wait can end in time for it.
void waitForMessages() {
  {
    std::lock_guard lock(queueMutex);
    if (!posted.empty() || quitPending) return;
  }
  if (mainthread::hasPending()) return;
  screen().wait(clock().nextAlarm());
}

}  // namespace rd::user

using namespace rd::user;

namespace {

// A message to the window's procedure, sent or dispatched.
LRESULT deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(hwnd);
  if (!w || !w->proc) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return w->proc(hwnd, msg, wParam, lParam);
}

void noteTaken(const MSG& m) { recorder::note(recorder::Way::Posted, m.hwnd, m.message, m.wParam, m.lParam); }

}  // namespace

// Runs the procedure before returning, bypassing the queue. The note is made first, so messages
// sent from within the procedure are recorded after the one that caused them.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  recorder::note(recorder::Way::Sent, hwnd, msg, wParam, lParam);
  return deliver(hwnd, msg, wParam, lParam);
}

// A missing item gives 0, which a caller cannot tell from a procedure that answered 0.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(queueMutex);
    posted.push_back(Posted{MSG{hwnd, msg, wParam, lParam, GetTickCount(), {}}, false, std::nullopt});
  }
  rd::mainthread::wake();
  return TRUE;
}

// Sets a flag instead of queueing a message, which lets messages already posted go first. A second
// call before the quit is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
  std::lock_guard lock(queueMutex);
  quitPending = true;
  quitCode = exitCode;
}

// Looks again after each wait, because a wait may end without a message that passes the filter.
// The result is FALSE for WM_QUIT alone, which is what ends a message loop.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  MSG m{};
  while (!nextMessage(m, hwnd, first, last, true)) waitForMessages();
  noteTaken(m);
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  MSG m{};
  if (!nextMessage(m, hwnd, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
  // A message left in the queue is not noted, or it would be recorded again when it is taken.
  if (remove & PM_REMOVE) noteTaken(m);
  if (msg) *msg = m;
  return TRUE;
}

BOOL WaitMessage() {
  MSG m{};
  // Looks without removing, so what it finds is still there for the next GetMessageA.
  if (!nextMessage(m, nullptr, 0, 0, false)) waitForMessages();
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }  // input already arrives as characters

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  // A timer with a callback carries its address in lParam; the callback then runs in place of the
  // window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  // The procedure may destroy the window, so the paint step below looks it up afresh.
  LRESULT r = deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  // A window procedure that leaves its update region alone would be painted forever.
  if (msg->message == WM_PAINT)
    if (Window* w = find(msg->hwnd)) w->needsPaint = false;
  return r;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
