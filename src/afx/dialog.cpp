/*
 * Runs a dialog template as a modal window. DoModal disables the owner, creates the window, runs
 * the modal loop until EndDialog ends it, then restores the owner and destroys the window. Members
 * go to the controls in OnInitDialog and come back in OnOK.
 */
#include "afx/dialog.h"

#include "afx/app.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    // TRUE lets the system set the first focus; FALSE says the dialog has set it itself.
    return dialog ? dialog->OnInitDialog() : TRUE;
  }
  return FALSE;
}

BOOL CDialog::CreateDlgIndirect(const DLGTEMPLATE* tmpl, HWND owner, HINSTANCE instance) {
  // Hooked before the call, because WM_INITDIALOG arrives while the creating function is still
  // running and must find the object.
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateDialogIndirectParamA(instance, tmpl, owner, AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  // Creation failed after the window was bound, so the object lets go of the dead handle.
  if (!hwnd && m_hWnd) Detach();
  return hwnd != nullptr;
}

INT_PTR CDialog::DoModal() {
  HINSTANCE instance = AfxFindResourceHandle(MAKEINTRESOURCEA(m_nIDHelp), RT_DIALOG);
  HRSRC res = ::FindResourceA(instance, MAKEINTRESOURCEA(m_nIDHelp), RT_DIALOG);
  auto* tmpl = res ? static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(instance, res))) : nullptr;
  // Leaves before the owner has been disabled, so there is nothing to undo.
  if (!tmpl) return -1;

  // A dialog without a parent is owned by the main window, which it disables meanwhile.
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent ? parent->m_hWnd : nullptr;
  if (owner == m_hWnd) owner = nullptr;
  bool enableOwner = false;
  // Only an owner that was enabled is disabled and later enabled again; one already disabled by
  // another dialog stays so.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    enableOwner = true;
  }
  m_nModalResult = -1;
  // Set before creation so that OnInitDialog can already end the dialog; the loop below is skipped
  // if the flag is gone by then.
  m_nFlags |= WF_CONTINUEMODAL;
  if (CreateDlgIndirect(tmpl, owner, instance)) {
    if (m_nFlags & WF_CONTINUEMODAL) {
      DWORD flags = MLF_SHOWONIDLE;
      if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
      RunModalLoop(flags);
    }
    if (m_hWnd)
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  // The owner is enabled before the dialog is destroyed; otherwise the system would pass
  // activation to some other window.
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  // A failed check keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(result);
  ::EndDialog(m_hWnd, result);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Keyboard and mouse input of this dialog goes through the dialog keyboard handling.
  bool input = (msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR) ||
               (msg->message >= WM_MOUSEMOVE && msg->message <= WM_MBUTTONUP);
  if (!input) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode) {
  if (CWnd::OnCmdMsg(nID, nCode)) return TRUE;
  // Only code 0, which menu commands and button clicks share, goes on to the application.
  if (nCode != 0 || nID >= 0xF000) return FALSE;
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(nID, nCode) : FALSE;
}

HBRUSH CDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) { return CWnd::OnCtlColor(dc, wnd, ctlColor); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return Default(); }

// The entries point to virtual members, so an override of OnOK or OnCancel runs without an entry
// of its own.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

