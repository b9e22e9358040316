// Window hooks: the CBT hook that sees each window as it is created (MFC attaches its
// objects there).
#include <algorithm>
#include <vector>

#include "platform/base/handles.h"
#include "platform/user/internal.h"

namespace rd::user {
namespace {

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
    hook->proc(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&info));
    return;  // the hook passes on with CallNextHookEx
  }
}

}  // namespace rd::user

using namespace rd::user;

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_CBT || !proc) return nullptr;
  HHOOK h = hooks().add<HHOOK>(std::make_unique<Hook>(Hook{idHook, proc}));
  chain().insert(chain().begin(), h);
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (!hooks().remove(hook)) return FALSE;
  chain().erase(std::remove(chain().begin(), chain().end(), hook), chain().end());
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& c = chain();
  auto it = std::find(c.begin(), c.end(), hook);
  if (it == c.end()) return 0;
  for (++it; it != c.end(); ++it)
    if (Hook* next = hooks().find(*it)) return next->proc(code, wParam, lParam);
  return 0;
}
