// Dialog data exchange: DoDataExchange moves members to controls (push) or back (take).
#pragma once

#include <functional>

#include "afx/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // A check failed: the exchange stops with the focus on the control in question.
  [[noreturn]] void Fail();

  // Runs an exchange; FALSE when a check failed.
  BOOL Run(const std::function<void(CDataExchange*)>& exchange);
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);

// Sets a window's text only when it differs, so an equal push sends no notification.
void AfxSetWindowText(HWND hwnd, LPCTSTR text);
