#include "about/AboutDlg.h"

#include "app/PlayerDlg.h"

CAboutDlg::CAboutDlg() : CDialog(CAboutDlg::IDD, NULL) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange*) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_BN_CLICKED(IDC_ABOUT_HELP, OnAboutHelp)
ON_WM_PAINT()
ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

void CAboutDlg::OnAboutHelp() {
  // The help file next to the program, wherever the current directory is.
  ShellExecuteA(m_hWnd, NULL, "rondisk.hlp", NULL, g_szProgramDir, SW_RESTORE);
}

void CAboutDlg::OnPaint() {
  // The controls paint themselves.
  CPaintDC dc(this);
}

void CAboutDlg::OnParentNotify(UINT message, LPARAM lParam) { CWnd::OnParentNotify(message, lParam); }

void CPlayerDlg::OnInfo() {
  CAboutDlg dlgAbout;
  dlgAbout.DoModal();
}

void CPlayerDlg::ShowHelp() {
  // Looked up in the process's current directory.
  ShellExecuteA(m_hWnd, NULL, "rondisk.hlp", NULL, NULL, SW_RESTORE);
}

void CPlayerDlg::OnVolume() {
  char szPath[256];
  UINT nLength = GetWindowsDirectoryA(szPath, 255);
  const char szProgram[] = "\\SndVol32.Exe";
  // A path that does not fit the buffer starts nothing.
  if (nLength == 0 || nLength >= 255 || nLength + sizeof(szProgram) > sizeof(szPath)) return;
  lstrcpynA(szPath + nLength, szProgram, static_cast<int>(sizeof(szPath) - nLength));
  WinExec(szPath, SW_RESTORE);
}
