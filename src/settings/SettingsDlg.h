// The Settings dialog: the five settings and the default-player association.
#pragma once

#include "afx/afxwin.h"
#include "res/resource.h"

#define ASSOC_PREVIOUS 1
#define ASSOC_OWN 2

class CSettingsDlg : public CDialog {
 public:
  explicit CSettingsDlg(CWnd* pParent = NULL);
  ~CSettingsDlg() override;
  enum { IDD = IDD_SETTINGS };

  char m_szCmdLine[255];
  char m_szDefIcon[255];
  char m_szOwnCmdLine[255];
  char m_szOwnDefIcon[255];
  BYTE m_bWasDefault;
  char m_szColor[11];
  int m_bInTray;
  CBitmap m_bmpPicture;
  CStatic m_stcPicture;
  int m_bDefaultPlayer;
  int m_bStayOnTop;
  int m_bTray;
  int m_bSplash;
  int m_bAutoPlay;
  // Whether m_szCmdLine and m_szDefIcon hold no value at all (read as absent), so that the
  // absent marker is never written out as a command or an icon.
  BOOL m_bCmdLineAbsent;
  BOOL m_bDefIconAbsent;

  void ReadAssociation();
  void SavePrevious();
  void LoadPrevious();
  void WriteAssociation(int nMode);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnClose();
  void OnColorBlue();
  void OnColorGreen();
  void OnColorPink();
  void OnColorYellow();

  DECLARE_MESSAGE_MAP()
};
