#include "afx/app.h"

#include "afx/temporaries.h"

namespace {
CWinApp* theApp = nullptr;
}

CWinApp::CWinApp(LPCTSTR appName) {
  if (appName) appName_ = appName;
  theApp = this;
}

CWinApp::~CWinApp() {
  if (theApp == this) theApp = nullptr;
}

CWinApp* AfxGetApp() { return theApp; }
CWnd* AfxGetMainWnd() { return theApp ? theApp->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return theApp && theApp->m_hInstance ? theApp->m_hInstance : GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }
HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

void CWinApp::Init(HINSTANCE instance, LPTSTR cmdLine, int cmdShow) {
  m_hInstance = instance;
  cmdLine_ = cmdLine ? cmdLine : "";
  m_lpCmdLine = cmdLine_.GetBuffer(0);
  m_nCmdShow = cmdShow;

  // The program's path gives the exe name (no directory, no extension) and the help
  // file (the path with .HLP for its extension).
  char path[MAX_PATH] = "";
  ::GetModuleFileNameA(instance, path, MAX_PATH);
  CString full(path);
  int slash = full.ReverseFind('\\');
  CString file = full.Mid(slash + 1);
  int dot = file.ReverseFind('.');
  exeName_ = dot >= 0 ? file.Left(dot) : file;
  int fullDot = dot >= 0 ? slash + 1 + dot : full.GetLength();
  helpPath_ = full.Left(fullDot) + ".HLP";
  if (appName_.IsEmpty()) appName_ = exeName_;
  m_pszExeName = exeName_;
  m_pszHelpFilePath = helpPath_;
  m_pszAppName = appName_;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  MSG msg;
  for (;;) {
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) afx::freeTemporaries();
    if (!AfxPumpMessage()) return ExitInstance();
  }
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // From the message's window up through parents and owners, each bound window may
  // take the message (a dialog runs its keyboard handling here).
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
  }
  return FALSE;
}

BOOL CWinApp::Enable3dControls() { return TRUE; }  // the screens draw every control three-dimensional

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCEA(id), RT_GROUP_ICON), MAKEINTRESOURCEA(id)); }

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  ::WinHelpA(owner, m_pszHelpFilePath, command, data);
}

void CWinApp::OnHelp() { WinHelp(0, HELP_FINDER); }

// Applications route ID_HELP to OnHelp in their own maps.
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

namespace {
MSG pumped{};  // the message AfxPumpMessage took last
}

const MSG* AfxGetCurrentMessage() { return &pumped; }

BOOL AfxPumpMessage() {
  MSG msg;
  BOOL more = ::GetMessageA(&msg, nullptr, 0, 0);
  pumped = msg;
  if (!more) return FALSE;
  CWinApp* app = AfxGetApp();
  if (!app || !app->PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPTSTR cmdLine, int cmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->Init(instance, cmdLine, cmdShow);
  int code;
  if (!app->InitInstance()) {
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  return code;
}
