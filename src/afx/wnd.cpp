// Binding window objects to windows and routing their messages.
#include "afx/wnd.h"

#include <map>
#include <memory>

#include "afx/app.h"
#include "afx/gdi.h"
#include "afx/temporaries.h"

namespace {

std::map<HWND, CWnd*>& permanent() {
  static std::map<HWND, CWnd*> m;
  return m;
}

// The message being handled, for Default(); saved and restored around each call.
struct CurrentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
thread_local CurrentMessage current;

CWnd* pendingCreate = nullptr;
HHOOK createHook = nullptr;

// Binds the pending object to the next window created on the thread. The hook runs before the
// window gets its first messages, so the object sees the creation messages too. The pointer is
// cleared before subclassing, so windows created later, such as a dialog's controls, are not bound
// to the same object.
LRESULT createHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && pendingCreate) {
    auto hwnd = reinterpret_cast<HWND>(wParam);
    CWnd* wnd = pendingCreate;
    pendingCreate = nullptr;
    wnd->SubclassWindow(hwnd);
  }
  return CallNextHookEx(createHook, code, wParam, lParam);
}

}  // namespace

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

void AfxHookWindowCreate(CWnd* wnd) {
  pendingCreate = wnd;
  if (!createHook) createHook = SetWindowsHookExA(WH_CBT, createHookProc, nullptr, GetCurrentThreadId());
}

// Pairs with AfxHookWindowCreate once the creation call has returned. A pointer still pending
// means no window came up to be bound, and the result is false.
bool AfxUnhookWindowCreate() {
  bool hooked = pendingCreate == nullptr;
  pendingCreate = nullptr;
  if (createHook) {
    UnhookWindowsHookEx(createHook);
    createHook = nullptr;
  }
  return hooked;
}

CWnd::~CWnd() {
  if (m_hWnd && !temporary_ && permanent().count(m_hWnd) && permanent()[m_hWnd] == this) {
    // A window object dying before its window: the window goes with it.
    HWND hwnd = m_hWnd;
    // WM_NCDESTROY normally unbinds the object during this call, hence the copied handle; the
    // erase after it then finds nothing. Handlers of derived classes no longer run, as their part
    // of the object is already gone.
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    permanent().erase(hwnd);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto it = permanent().find(hwnd);
  return it == permanent().end() ? nullptr : it->second;
}

// A bound object wins over a temporary, so callers reach the real one where there is one.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  static afx::TemporaryMap<HWND, CWnd> temporaries;
  return temporaries.get(hwnd, [hwnd] {
    auto wnd = std::make_unique<CWnd>(hwnd);
    wnd->temporary_ = true;
    return wnd;
  });
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  permanent()[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd) permanent().erase(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

// Attach comes first because AfxWndProc looks the object up in the map and would otherwise treat
// the window as unbound.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // Keeping AfxWndProc itself as the previous procedure would make DefWindowProc call back into it
  // without end.
  if (old != &AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control ? SubclassWindow(control) : FALSE;
}

// Handling can nest, as when a handler sends another message, so the current message is saved on
// the stack and put back for the outer handler's Default().
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  afx::HandlerScope handler;
  CurrentMessage saved = current;
  current = CurrentMessage{hwnd, message, wParam, lParam};
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  current = saved;
  // This comes last, with the result already in a local: the object is not touched afterwards, so
  // PostNcDestroy may delete it.
  if (message == WM_NCDESTROY) wnd->OnNcDestroy();
  return result;
}

void CWnd::OnNcDestroy() {
  WNDPROC super = m_pfnSuper;
  HWND hwnd = Detach();
  // With the object unbound, the window's remaining messages go to the procedure it had before
  // subclassing.
  if (hwnd && super && ::IsWindow(hwnd)) ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
  PostNcDestroy();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// FALSE sends the message on to DefWindowProc. That covers an entry without a call as well as no
// entry at all.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindEntry(message, 0, 0);
  if (!entry || !entry->call) return FALSE;
  *result = entry->call(this, message, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  // The low word is the control or menu id and the high word the notification: 0x030003E9 is
  // EN_CHANGE (0x0300) from control 1001.
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  return OnCmdMsg(id, code);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message being handled with its original parameters, whatever the handler did to its
// own copies. It yields 0 when the innermost message belongs to another window, so it is of use
// only inside this window's handler.
LRESULT CWnd::Default() {
  if (current.hwnd != m_hWnd) return 0;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND hwnd = m_hWnd;
  BOOL result = ::DestroyWindow(hwnd);
  if (m_hWnd == hwnd) Detach();  // not ours through AfxWndProc: drop the binding anyway
  return result;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

BOOL CWnd::OnHelpInfo() {
  // A top-level window asks the main window for the application's help.
  if (!(GetStyle() & WS_CHILD)) {
    if (CWnd* main = AfxGetMainWnd()) {
      // ID_HELP alone leaves the high word 0, so it arrives as a menu command would, with code 0.
      main->SendMessage(WM_COMMAND, ID_HELP);
      return TRUE;
    }
  }
  // For a child, the system's default handling passes WM_HELP to the parent, so the request climbs
  // until a top-level window takes it.
  return static_cast<BOOL>(Default());
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
afx::map::message(WM_HELP, [](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT { return static_cast<CWnd*>(t)->OnHelpInfo(); }),
END_MESSAGE_MAP()

// CCmdTarget.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root of each chain: the null base ends the search in FindEntry.
  static const AFX_MSGMAP map{nullptr, {}};
  return &map;
}

// Searches from the most derived map to the base and returns the first match, so a derived class
// overrides its base and earlier entries override later ones. Message and id ranges include both
// ends. Code and id count only for WM_COMMAND, which is why OnWndMsg passes zeros for the rest.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const auto& e : map->entries) {
      if (message < e.message || message > e.lastMessage) continue;
      if (message == WM_COMMAND && (e.code != code || id < e.id || id > e.lastId)) continue;
      return &e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
  const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!entry) return FALSE;
  // Command handlers get zeros for both parameters; the id and code have served only to choose the
  // entry.
  if (entry->call) entry->call(this, WM_COMMAND, 0, 0);
  return entry->call ? TRUE : FALSE;
}
