// The tray icon, the tray menu, the system-menu additions and their commands.
#include <cstdio>

#include "about/AboutDlg.h"
#include "app/PlayerDlg.h"

void CPlayerDlg::AddTrayIcon() {
  char szTip[512];
  if (m_bDiscInfo == 1)
    snprintf(szTip, sizeof(szTip), "%s by %s", static_cast<LPCTSTR>(m_strTitle), static_cast<LPCTSTR>(m_strArtist));
  else
    snprintf(szTip, sizeof(szTip), "%s", "Let's have some music !");

  // The size tells the shell which layout of the record is meant: the first one, with its short
  // tooltip.
  m_nid.cbSize = NOTIFYICONDATAA_V1_SIZE;
  m_nid.hWnd = m_hWnd;
  // The window and this number together identify the icon; RemoveTrayIcon must give the same pair.
  m_nid.uID = 1;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  // The shell sends this message to the window with the mouse message in lParam, which is what
  // OnTrayNotify tests.
  m_nid.uCallbackMessage = WM_USER;
  m_nid.hIcon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
  // The record holds 63 characters of tooltip.
  lstrcpynA(m_nid.szTip, szTip, sizeof(m_nid.szTip));
  Shell_NotifyIconA(NIM_ADD, &m_nid);
  m_bInTray = 1;
}

void CPlayerDlg::RemoveTrayIcon() {
  m_nid.cbSize = NOTIFYICONDATAA_V1_SIZE;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = 1;
  m_nid.uFlags = 0;
  Shell_NotifyIconA(NIM_DELETE, &m_nid);
  // The window may be hidden while the icon stands for it. It is shown here, since without the
  // icon the user would have no way back to it.
  SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  m_bInTray = 0;
}

LRESULT CPlayerDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  int cxScreen = GetSystemMetrics(SM_CXSCREEN);
  int cyScreen = GetSystemMetrics(SM_CYSCREEN);
  int cyMenu = GetSystemMetrics(SM_CYMENU);
  // The menu opens near the bottom right corner, wherever the mouse is.
  if (lParam == WM_LBUTTONUP) {
    // Unless the window is in the foreground, Windows does not close the menu when the user clicks
    // elsewhere.
    SetForegroundWindow();
    // The point is the menu's top right corner. On a 1920 by 1080 screen with a menu height of 20
    // it is x = 1900, y = 940.
    m_menuTray.TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON, cxScreen - 20, cyScreen - 7 * cyMenu, this);
  }
  return 0;
}

// The identifiers chosen here come back through OnCommand.
void CPlayerDlg::BuildTrayMenu() {
  m_menuTray.Attach(CreatePopupMenu());
  m_menuTray.AppendMenu(MF_STRING, ID_TRAY_RESTORE, "&Restore...");
  m_menuTray.AppendMenu(MF_STRING, ID_TRAY_SETTINGS, "&Settings...");
  m_menuTray.AppendMenu(MF_STRING, ID_TRAY_DISCINFO, "&Set CD Info...");
  m_menuTray.AppendMenu(MF_STRING, ID_TRAY_VOLUME, "&Volume...");
  m_menuTray.AppendMenu(MF_STRING, ID_TRAY_ABOUT, "&About...");
  m_menuTray.AppendMenu(MF_SEPARATOR);
  m_menuTray.AppendMenu(MF_STRING, ID_TRAY_EXIT, "&Exit");
}

void CPlayerDlg::AmendSystemMenu() {
  CMenu* pSysMenu = GetSystemMenu(FALSE);
  if (pSysMenu == NULL) return;
  // Maximize and Size of the standard window menu.
  pSysMenu->EnableMenuItem(4, MF_BYPOSITION | MF_GRAYED);
  // Positions count from 0: Restore, Move, Size, Minimize, Maximize. The additions below go to the
  // end and do not shift them.
  pSysMenu->EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED);

  CString strAboutMenu;
  // If the string cannot be loaded it stays empty, and none of the additions below are made.
  strAboutMenu.LoadString(IDS_ABOUTBOX);
  if (!strAboutMenu.IsEmpty()) {
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
  }
  if (!strAboutMenu.IsEmpty()) {
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_HELP, "Rondisk help");
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_DISCINFO, "&Set Artist and Album name");
    pSysMenu->AppendMenu(MF_STRING, IDM_OPTIONS, "View &options");
  }
}

BOOL CPlayerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Compared whole: only menu commands, whose upper half is 0, can match.
  switch (wParam) {
    case ID_TRAY_RESTORE:
      // Two steps, because the window may be both hidden and minimised: SW_SHOW undoes the first,
      // SW_RESTORE the second.
      ShowWindow(SW_SHOW);
      ShowWindow(SW_RESTORE);
      break;
    case ID_TRAY_VOLUME:
      OnVolume();
      break;
    case ID_TRAY_SETTINGS:
      EditSettings();
      // Tested after the dialog, which may have switched the tray setting. If the icon was
      // removed, RemoveTrayIcon has shown the window and it stays.
      if (m_bInTray == 1) ShowWindow(SW_HIDE);
      break;
    case ID_TRAY_DISCINFO:
      EditDiscInfo();
      if (m_bInTray == 1) ShowWindow(SW_HIDE);
      break;
    case ID_TRAY_ABOUT: {
      CAboutDlg dlgAbout;
      dlgAbout.DoModal();
      break;
    }
    case ID_TRAY_EXIT:
      // The window is brought back first, whatever state it was hidden in, and the icon is removed
      // before OnOff runs.
      OnCommand(ID_TRAY_RESTORE, 0);
      if (m_bInTray == 1) RemoveTrayIcon();
      OnOff();
      break;
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CPlayerDlg::OnSysCommand(UINT nID, LPARAM) {
  // The standard handling comes first, so for SC_MINIMIZE the window is already minimised when the
  // switch hides it. Restoring from the tray menu therefore has to undo both.
  CWnd::Default();
  // Compared whole: a command that differs from SC_MINIMIZE in its low bits is not one.
  switch (nID) {
    case IDM_ABOUTBOX: {
      CAboutDlg dlgAbout;
      dlgAbout.DoModal();
      break;
    }
    case IDM_HELP:
      ShowHelp();
      break;
    case IDM_DISCINFO:
      EditDiscInfo();
      break;
    case IDM_OPTIONS:
      EditSettings();
      break;
    case SC_MINIMIZE:
      if (m_bInTray == 1) ShowWindow(SW_HIDE);
      break;
    default:
      break;
  }
}
