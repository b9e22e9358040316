// CCmdTarget and CWnd: the window object of the class library, bound to a platform
// window, with message routing through message maps and default processing.
#pragma once

#include "afx/msgmap.h"
#include "afx/string.h"

class CDataExchange;
class CMenu;
class CDC;

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();
  // Runs the command or notification handler of the map chain; FALSE when there is none.
  virtual BOOL OnCmdMsg(UINT nID, int nCode);

 protected:
  const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
};

// Flags of m_nFlags.
constexpr UINT WF_MODALLOOP = 0x0002;
constexpr UINT WF_CONTINUEMODAL = 0x0004;
constexpr DWORD MLF_NOIDLEMSG = 0x0001;
constexpr DWORD MLF_NOKICKIDLE = 0x0002;
constexpr DWORD MLF_SHOWONIDLE = 0x0004;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  explicit CWnd(HWND hwnd) : m_hWnd(hwnd) {}
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }               // NOLINT

  // The objects standing for windows: permanent ones bound by the program, temporary ones
  // made up on request for windows nobody bound.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Z-order markers for SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // Message handling.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL DestroyWindow();
  virtual void PostNcDestroy() {}
  LRESULT Default();

  // Data exchange.
  virtual void DoDataExchange(CDataExchange* pDX);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Modal loops.
  int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);

  // Thin wrappers of the platform functions.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL ShowWindow(int cmdShow);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  DWORD GetStyle() const;
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
  BOOL KillTimer(UINT_PTR id);
  CMenu* GetSystemMenu(BOOL revert) const;
  BOOL FlashWindow(BOOL invert);
  BOOL SetForegroundWindow();
  HICON SetIcon(HICON icon, BOOL big);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  BOOL WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

  // Default handlers: each passes its message to the default processing.
  void OnPaint() { Default(); }
  void OnDestroy() { Default(); }
  void OnClose() { Default(); }
  void OnSysCommand(UINT, LPARAM) { Default(); }
  void OnTimer(UINT_PTR) { Default(); }
  void OnRButtonUp(UINT, POINT) { Default(); }
  void OnMouseMove(UINT, POINT) { Default(); }
  void OnChar(UINT, UINT, UINT) { Default(); }
  BOOL OnQueryOpen() { return static_cast<BOOL>(Default()); }
  void OnShowWindow(BOOL, UINT) { Default(); }
  void OnParentNotify(UINT, LPARAM) { Default(); }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  BOOL OnHelpInfo();

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  UINT m_nFlags = 0;
  int m_nModalResult = 0;

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the window's procedure before we subclassed it
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  void OnNcDestroy();

 private:
  bool temporary_ = false;
};

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Arms a one-shot hook so that the next window created is bound to `wnd` at once.
void AfxHookWindowCreate(CWnd* wnd);
bool AfxUnhookWindowCreate();
