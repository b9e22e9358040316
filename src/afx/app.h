// CWinApp and the library's start: AfxWinMain calls InitInstance of the one application.
#pragma once

#include "afx/wnd.h"

constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  // Runs a message to its window, giving the windows on its way a look first.
  virtual BOOL PreTranslateMessage(MSG* msg);

  BOOL Enable3dControls();
  HICON LoadIcon(UINT id) const;
  void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
  void OnHelp();

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWDEFAULT;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszHelpFilePath = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR, int);
  void Init(HINSTANCE instance, LPTSTR cmdLine, int cmdShow);
  CString appName_, exeName_, helpPath_, cmdLine_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
BOOL AfxPumpMessage();
const MSG* AfxGetCurrentMessage();  // the message AfxPumpMessage took last
int AfxWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPTSTR cmdLine, int cmdShow);
