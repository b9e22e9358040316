#include "app/PlayerApp.h"

#include "app/PlayerDlg.h"

CPlayerApp theApp;

CPlayerApp::CPlayerApp() : CWinApp(NULL) {}

CPlayerApp::~CPlayerApp() = default;

BEGIN_MESSAGE_MAP(CPlayerApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

BOOL CPlayerApp::InitInstance() {
  Enable3dControls();

  CPlayerDlg dlg(NULL);
  m_pMainWnd = &dlg;
  dlg.DoModal();

  // The process ends with the player window; there is no message loop of our own.
  return FALSE;
}
