// The display colours, the button and menu pictures, the window icons.
#include "app/PlayerDlg.h"

namespace {

// Without a colour map of its own, CreateMappedBitmap turns the standard button greys into the
// current system colours. LoadPicture leaves a picture's colours as they are.
HBITMAP LoadMappedPicture(UINT nID) {
  return CreateMappedBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP), static_cast<INT_PTR>(nID), 1, NULL, 0);
}

HBITMAP LoadPicture(UINT nID) {
  return LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP), MAKEINTRESOURCE(nID));
}

}  // namespace

HBRUSH CPlayerDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The list, the buttons and the dialog keep the system colours.
  if (nCtlColor != CTLCOLOR_EDIT) return hbr;

  // The starting colour also serves names that match none of the four, and is the same as that for
  // "Blue".
  COLORREF crText = RGB(0, 255, 255);
  if (_strcmpi(m_szColor, "Yellow") == 0) crText = RGB(255, 255, 0);
  if (_strcmpi(m_szColor, "Blue") == 0) crText = RGB(0, 255, 255);
  if (_strcmpi(m_szColor, "Pink") == 0) crText = RGB(255, 0, 255);
  if (_strcmpi(m_szColor, "Green") == 0) crText = RGB(0, 255, 0);

  // The background behind the characters must match the brush, or the text would stand in boxes of
  // another colour.
  pDC->SetBkColor(RGB(0, 0, 0));
  pDC->SetTextColor(crText);
  // The brush is made at the first request and reused. The member owns it, since Windows goes on
  // using the returned handle after this call and does not delete it.
  if (m_brushDisplay.GetSafeHandle() == NULL) m_brushDisplay.CreateSolidBrush(RGB(0, 0, 0));
  return static_cast<HBRUSH>(m_brushDisplay.GetSafeHandle());
}

void CPlayerDlg::SetButtonPictures() {
  // The four greys take the button colours of this moment.
  m_bmpPlay.Attach(LoadMappedPicture(IDB_PLAY));
  // The button does not take ownership of the bitmap; the member must keep it alive while the
  // button shows it. The same holds for the other three.
  m_btnPlay.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpPlay.GetSafeHandle()));
  m_bmpStop.Attach(LoadMappedPicture(IDB_STOP));
  m_btnStop.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpStop.GetSafeHandle()));
  m_bmpNext.Attach(LoadMappedPicture(IDB_NEXT));
  m_btnNext.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpNext.GetSafeHandle()));
  m_bmpPrev.Attach(LoadMappedPicture(IDB_PREV));
  m_btnPrev.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpPrev.GetSafeHandle()));
}

void CPlayerDlg::SetMenuPictures() {
  m_bmpMenuHelp.Attach(LoadPicture(IDB_MENU_HELP));
  m_bmpMenuDiscInfo.Attach(LoadPicture(IDB_MENU_DISCINFO));
  m_bmpMenuOptions.Attach(LoadPicture(IDB_MENU_OPTIONS));
  m_bmpMenuAbout.Attach(LoadPicture(IDB_MENU_ABOUT));

  CMenu* pSysMenu = GetSystemMenu(FALSE);
  if (pSysMenu == NULL) return;
  // The items are found by command, so AmendSystemMenu must have appended them first. The same
  // picture serves the checked and the unchecked state, and the menu does not own it.
  pSysMenu->SetMenuItemBitmaps(IDM_HELP, MF_BYCOMMAND, &m_bmpMenuHelp, &m_bmpMenuHelp);
  pSysMenu->SetMenuItemBitmaps(IDM_DISCINFO, MF_BYCOMMAND, &m_bmpMenuDiscInfo, &m_bmpMenuDiscInfo);
  pSysMenu->SetMenuItemBitmaps(IDM_OPTIONS, MF_BYCOMMAND, &m_bmpMenuOptions, &m_bmpMenuOptions);
  pSysMenu->SetMenuItemBitmaps(IDM_ABOUTBOX, MF_BYCOMMAND, &m_bmpMenuAbout, &m_bmpMenuAbout);
}

void CPlayerDlg::OnPaint() {
  if (IsIconic()) {
    // Constructing CPaintDC validates the update region. Without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Centres the icon, with an odd leftover rounded up: for a 32-pixel icon, a width of 36 gives
    // x = 2 and a width of 37 gives x = 3.
    int x = (rect.right - rect.left - cxIcon + 1) / 2;
    int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    CDialog::OnPaint();
  }
}

HCURSOR CPlayerDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
