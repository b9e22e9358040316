// CDialog: a modal dialog from a template resource.
#pragma once

#include "afx/wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);
  BOOL PreTranslateMessage(MSG* msg) override;
  // Commands nobody in the dialog handles go to the application last.
  BOOL OnCmdMsg(UINT nID, int nCode) override;

  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 protected:
  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

 private:
  BOOL CreateDlgIndirect(const DLGTEMPLATE* tmpl, HWND owner, HINSTANCE instance);
};

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
