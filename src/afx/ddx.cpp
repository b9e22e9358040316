/*
 * Moves values between a dialog's members and its controls, in the direction m_bSaveAndValidate
 * gives. The value functions first prepare their control, which records it as the last one, so
 * that a later check knows where to put the focus. A failed check throws out of the whole exchange
 * and Run turns that into FALSE; members taken before the failure keep their new values.
 */
#include "afx/ddx.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "afx/app.h"

namespace {
// Named in this file alone, so an exchange called without Run has no handler for it by type.
struct ExchangeFailed {};
}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_hWndLastControl = control;
  // Clears the mark a previous edit control may have left; PrepareEditCtrl therefore sets it after
  // this call.
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    // Selects the whole text, so typing replaces the refused value.
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw ExchangeFailed{};
}

BOOL CDataExchange::Run(const std::function<void(CDataExchange*)>& exchange) {
  try {
    exchange(this);
  } catch (const ExchangeFailed&) {
    return FALSE;
  }
  return TRUE;
}

void AfxSetWindowText(HWND hwnd, LPCTSTR text) {
  int length = ::GetWindowTextLengthA(hwnd);
  std::vector<char> current(static_cast<size_t>(length) + 1);
  ::GetWindowTextA(hwnd, current.data(), length + 1);
  // Null counts as empty text in the comparison.
  if (std::string(current.data()) != (text ? text : "")) ::SetWindowTextA(hwnd, text);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  // An exchange runs many times in a dialog's life, but the control is bound once.
  if (control.m_hWnd) return;
  if (HWND h = pDX->PrepareCtrl(id)) control.SubclassWindow(h);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    CWnd::FromHandle(h)->GetWindowText(value);
  } else {
    AfxSetWindowText(h, value);
  }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    CString text;
    CWnd::FromHandle(h)->GetWindowText(text);
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use, so "12a" leaves end at "a" and is
    // refused. Empty text would pass as 0 and needs its own test.
    if (text.IsEmpty() || (end && *end)) {
      ::MessageBoxA(pDX->m_pDlgWnd->m_hWnd, "Please enter an integer.", AfxGetApp() ? AfxGetApp()->m_pszAppName : "",
                    MB_OK | MB_ICONEXCLAMATION);
      // Does not return, so the member keeps its old value.
      pDX->Fail();
    }
    value = static_cast<int>(v);
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    AfxSetWindowText(h, text);
  }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(h, BM_GETCHECK, 0, 0));
  } else {
    // value is a reference, so the member is corrected too.
    if (value < 0 || value > 2) value = 0;  // not a check state
    ::SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    auto index = static_cast<int>(::SendMessageA(h, LB_GETCURSEL, 0, 0));
    // Nothing is selected: the member becomes empty, and no length is asked for index -1.
    if (index < 0) {
      value.Empty();
      return;
    }
    auto length = static_cast<int>(::SendMessageA(h, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    ::SendMessageA(h, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(value.GetBuffer(length + 1)));
    value.ReleaseBuffer();
  } else {
    // The first line beginning with the text; when none does, the selection stays.
    ::SendMessageA(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
  }
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    CWnd::FromHandle(h)->GetWindowText(value);  // a drop-down list's text is its selected entry
  } else {
    LRESULT found = ::SendMessageA(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
    // CBS_DROPDOWNLIST is 3 and shares its bits with CBS_SIMPLE (1) and CBS_DROPDOWN (2), so the
    // whole value is compared. A drop-down list has no edit field to take a text that is not among
    // its entries.
    bool dropList = (::GetWindowLongA(h, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
    if (found == CB_ERR && !dropList) AfxSetWindowText(h, value);
  }
}

// Belongs right after the DDX call of its control, since it acts on the last one prepared. A take
// checks the length, and exactly maxChars still passes; a push limits what can be typed.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > maxChars) {
    char text[64];
    std::snprintf(text, sizeof text, "Enter no more than %d characters.", maxChars);
    ::MessageBoxA(pDX->m_pDlgWnd->m_hWnd, text, AfxGetApp() ? AfxGetApp()->m_pszAppName : "", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  } else if (pDX->m_hWndLastControl && !pDX->m_bSaveAndValidate) {
    ::SendMessageA(pDX->m_hWndLastControl, pDX->m_bEditLastControl ? EM_LIMITTEXT : CB_LIMITTEXT,
                   static_cast<WPARAM>(maxChars), 0);
  }
}
