// CWnd's thin wrappers of the platform functions, and its modal loop.
#include "afx/app.h"
#include "afx/ddx.h"
#include "afx/gdi.h"
#include "afx/temporaries.h"
#include "afx/wnd.h"

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::ShowWindow(int cmdShow) { return ::ShowWindow(m_hWnd, cmdShow); }
// A null insertAfter passes a null handle, which has the same value as HWND_TOP. Markers such as
// wndTopMost pass their special handle.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowTextA(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const { return ::GetWindowTextA(m_hWnd, buffer, maxCount); }
// The extra byte is for the terminating zero. For "Play", n is 4 and the buffer holds at least 5;
// ReleaseBuffer then cuts the string back to 4, also when it held a longer text before.
void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLengthA(m_hWnd);
  char* buffer = text.GetBuffer(n + 1);
  ::GetWindowTextA(m_hWnd, buffer, n + 1);
  text.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
// Gives null when there is no such control. Otherwise the result may be a temporary wrapper from
// FromHandle, as with the parent and focus functions below, so use it at once rather than store
// it.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }
BOOL CWnd::FlashWindow(BOOL invert) { return ::FlashWindow(m_hWnd, invert); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
// Returns the icon that was set before, which is how WM_SETICON answers.
HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
// Without a caption the application name is shown, or an empty title when there is no application
// object.
int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  if (!caption) caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
  return ::MessageBoxA(m_hWnd, text, caption, type);
}
// Centres on the primary screen: on a screen 1024 wide, a window of 400 starts at (1024 - 400) / 2
// = 312. A window larger than the screen gets a negative start.
void CWnd::CenterWindow(CWnd*) {
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  ::SetWindowPos(m_hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2, (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
BOOL CWnd::WinHelp(DWORD_PTR data, UINT command) {
  CWinApp* app = AfxGetApp();
  return ::WinHelpA(m_hWnd, app ? app->m_pszHelpFilePath : "", command, data);
}

// The base has no fields to exchange; a derived window overrides this to list its own.
void CWnd::DoDataExchange(CDataExchange*) {}

// TRUE reads the controls into the fields, FALSE writes the fields to the controls. The lambda
// reaches the override of the derived class because DoDataExchange is virtual.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  return dx.Run([this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

// The flag alone would not wake a loop that is waiting for input, so WM_NULL is posted to make it
// run once more and test ContinueModal. Outside a running loop, or on a second call, just the
// result is stored.
void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);
  }
}

int CWnd::RunModalLoop(DWORD flags) {
  bool idle = true;
  bool showIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  HWND self = m_hWnd;
  RdEnterModalLoop(self);
  MSG msg;
  for (;;) {
    // Idle: show a window created hidden once its queue is first empty; free the
    // temporary objects the messages since the last idle time made.
    while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
      }
      afx::freeTemporaries();
      idle = false;
    }
    do {
      if (!AfxPumpMessage()) {
        // WM_QUIT: pass it on to the loop below and end this one.
        ::PostQuitMessage(0);
        m_nModalResult = -1;
        goto exitModal;
      }
      if (!ContinueModal()) goto exitModal;
      UINT taken = AfxGetCurrentMessage()->message;
      if (taken != WM_PAINT && taken != WM_MOUSEMOVE) idle = true;
    } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
exitModal:
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  RdLeaveModalLoop(self);
  return m_nModalResult;
}
