#include "app/SplashDlg.h"

CSplashDlg::CSplashDlg(CWnd* pParent) : CDialog(CSplashDlg::IDD, pParent) {}

CSplashDlg::~CSplashDlg() = default;

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CSplashDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTimer(1, 3000, NULL);
  return TRUE;
}

void CSplashDlg::OnTimer(UINT_PTR) {
  // Whatever timer it is, the splash has been shown long enough.
  KillTimer(1);
  OnOK();
  CWnd::Default();
}
