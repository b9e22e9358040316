// Metrics, FlashWindow, hooks, string resources.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/base/handles.h"
#include "platform/base/mainthread.h"
#include "platform/base/trace.h"
#include "platform/kernel/module.h"
#include "platform/user/internal.h"

namespace rd::user {
namespace {

// Runs window-creation hooks and answers small calls for metrics, flashing, beeps and string
// resources. Hooks live in a handle table, and a separate list keeps their order. callCreateHooks
// calls just the newest one; each hook then passes the call on through CallNextHookEx.
struct Hook {
  int kind;
  HOOKPROC proc;
};

HandleTable<Hook>& hooks() {
  static HandleTable<Hook> t(HandleKind::Hook);
  return t;
}
std::vector<HHOOK>& chain() {  // most recent first
  static std::vector<HHOOK> c;
  return c;
}

}  // namespace

void callCreateHooks(HWND hwnd, CREATESTRUCTA& cs) {
  for (HHOOK h : chain()) {
    Hook* hook = hooks().find(h);
    if (!hook || hook->kind != WH_CBT) continue;
    CBT_CREATEWNDA info{&cs, nullptr};
    // The hook gets a pointer to cs and can change it in place. Its return value is not used, so
    // it cannot stop the creation.
    hook->proc(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&info));
    return;  // the hook passes on with CallNextHookEx
  }
}

}  // namespace rd::user

using namespace rd::user;


HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  // WH_CBT is the one kind supported; a request for another gets null.
  if (idHook != WH_CBT || !proc) return nullptr;
  HHOOK h = hooks().add<HHOOK>(std::make_unique<Hook>(Hook{idHook, proc}));
  chain().insert(chain().begin(), h);
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  // The table decides whether the handle is valid; the order list is touched only after the
  // removal succeeded.
  if (!hooks().remove(hook)) return FALSE;
  chain().erase(std::remove(chain().begin(), chain().end(), hook), chain().end());
  return TRUE;
}

// The search starts after the caller's own handle. With hooks C, B, A, newest first, a call from C
// reaches B. The oldest hook, or an unknown handle, gets 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& c = chain();
  auto it = std::find(c.begin(), c.end(), hook);
  if (it == c.end()) return 0;
  for (++it; it != c.end(); ++it)
    if (Hook* next = hooks().find(*it)) return next->proc(code, wParam, lParam);
  return 0;
}

int GetSystemMetrics(int index) {
  auto& s = rd::screen();
  switch (index) {
    case SM_CXSCREEN: return s.screenSize().cx;
    case SM_CYSCREEN: return s.screenSize().cy;
    case SM_CYMENU: return s.menuBarHeight();
    case SM_CYCAPTION: return s.captionHeight();
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return s.frameWidth();
    default: return 0;
  }
}

BOOL FlashWindow(HWND hwnd, BOOL) {
  if (!find(hwnd)) return FALSE;
  if (rd::trace::enabled()) rd::trace::event("flash " + windowName(hwnd));
  rd::screen().flash(hwnd);
  return FALSE;
}

BOOL MessageBeep(UINT) { return TRUE; }

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int maxCount) {
  const RDRESOURCE* r = rd::module::find(RT_STRING, id);
  if (!buffer || maxCount <= 0) return 0;
  if (!r || !r->data) {
    // A missing string leaves an empty one in the buffer, so the caller never reads old contents.
    buffer[0] = '\0';
    return 0;
  }
  lstrcpynA(buffer, static_cast<const char*>(r->data), maxCount);
  return lstrlenA(buffer);
}
