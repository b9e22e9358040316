// The splash window, shown for three seconds at start when the settings ask for it.
#pragma once

#include "afx/afxwin.h"
#include "res/resource.h"

class CSplashDlg : public CDialog {
 public:
  explicit CSplashDlg(CWnd* pParent = NULL);
  ~CSplashDlg() override;
  enum { IDD = IDD_SPLASH };

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR nIDEvent);

  DECLARE_MESSAGE_MAP()
};
