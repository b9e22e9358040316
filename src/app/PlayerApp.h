// The application object: runs the player window as one modal dialog.
#pragma once

#include "afx/afxwin.h"

class CPlayerApp : public CWinApp {
 public:
  CPlayerApp();
  ~CPlayerApp() override;
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CPlayerApp theApp;
