// The About box: the title picture, the name and version, and a Help button.
#pragma once

#include "afx/afxwin.h"
#include "res/resource.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;
  enum { IDD = IDD_ABOUTBOX };

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnAboutHelp();
  void OnPaint();
  void OnParentNotify(UINT message, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
