// The CD Info dialog: artist, title and genre of the disc in the drive.
#pragma once

#include "afx/afxwin.h"
#include "res/resource.h"

class CDiscInfoDlg : public CDialog {
 public:
  explicit CDiscInfoDlg(CWnd* pParent = NULL);
  ~CDiscInfoDlg() override;
  enum { IDD = IDD_DISCINFO };

  CString m_strInitArtist;
  CString m_strInitTitle;
  CString m_strInitGenre;
  char m_szDiscId[255];
  char m_szIniPath[257];
  CComboBox m_comboGenre;
  CEdit m_editArtist;
  CString m_strArtist;
  CString m_strTitle;
  CString m_strGenre;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnShowWindow(BOOL bShow, UINT nStatus);

  DECLARE_MESSAGE_MAP()
};
