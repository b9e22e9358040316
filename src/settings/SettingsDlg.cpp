/*
 * Carries the settings between the player window, a modal dialog and the registry. EditSettings
 * copies the player's values into the dialog, runs it and applies what comes back. On opening, the
 * dialog reads the command and icon registered for CD tracks and compares the command with its own
 * to tell whether this program is the default player. OnOK then saves, replaces or gives back
 * those texts and stores the settings as strings. These steps share the text buffers and their
 * absent flags, so ReadAssociation has to run first.
 */
#include "settings/SettingsDlg.h"

#include <cstdio>
#include <cstring>

#include "app/PlayerDlg.h"
#include "settings/RegistryKey.h"

namespace {

// The results are ignored because a failed step makes the later reads and writes on the object do
// nothing. SOFTWARE must exist already; the two keys below it are created when missing.
void OpenSettingsKey(CRegistryKey& reg) {
  reg.SetRoot(HKEY_LOCAL_MACHINE);
  reg.OpenSubKey("SOFTWARE", FALSE);
  reg.OpenSubKey("Kelmora", TRUE);
  reg.OpenSubKey("Rondisk", TRUE);
}

// Copies a text read from the registry into an association buffer, cut to fit.
void TakeText(char* szBuffer, const char* szText, BOOL* pbAbsent) {
  *pbAbsent = CRegistryKey::IsAbsent(szText);
  // The flag above is taken from szText itself because IsAbsent compares addresses: the copy made
  // here would never match the marker. The limit is the full size of the association buffers, 254
  // characters and a terminator.
  lstrcpynA(szBuffer, szText, 255);
}

}  // namespace

CSettingsDlg::CSettingsDlg(CWnd* pParent)
    : CDialog(CSettingsDlg::IDD, pParent), m_szCmdLine(), m_szDefIcon(), m_szOwnCmdLine(), m_szOwnDefIcon(),
      m_bWasDefault(0), m_szColor(), m_bInTray(0), m_bDefaultPlayer(0), m_bStayOnTop(0), m_bTray(0), m_bSplash(0),
      m_bAutoPlay(0), m_bCmdLineAbsent(TRUE), m_bDefIconAbsent(TRUE) {}

CSettingsDlg::~CSettingsDlg() = default;

void CSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SETTINGS_PICTURE, m_stcPicture);
  DDX_Check(pDX, IDC_DEFAULT_PLAYER, m_bDefaultPlayer);
  DDX_Check(pDX, IDC_STAY_ON_TOP, m_bStayOnTop);
  DDX_Check(pDX, IDC_TRAY, m_bTray);
  DDX_Check(pDX, IDC_SPLASH, m_bSplash);
  DDX_Check(pDX, IDC_AUTOPLAY, m_bAutoPlay);
}

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_COLOR_BLUE, OnColorBlue)
ON_BN_CLICKED(IDC_COLOR_GREEN, OnColorGreen)
ON_BN_CLICKED(IDC_COLOR_PINK, OnColorPink)
ON_BN_CLICKED(IDC_COLOR_YELLOW, OnColorYellow)
END_MESSAGE_MAP()

void CSettingsDlg::OnClose() { CDialog::OnClose(); }

BOOL CSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  HBITMAP hPicture = CreateMappedBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_SETTINGS), RT_BITMAP), IDB_SETTINGS,
                                        1, NULL, 0);
  m_bmpPicture.Attach(hPicture);
  m_stcPicture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hPicture));

  ReadAssociation();

  // With the directory C:\CD and the name PLAYER this gives C:\CD\PLAYER.EXE %1, where the shell
  // puts the file's path for %1.
  snprintf(m_szOwnCmdLine, sizeof(m_szOwnCmdLine), "%s\\%s%s", g_szProgramDir, AfxGetApp()->m_pszExeName, ".EXE %1");
  snprintf(m_szOwnDefIcon, sizeof(m_szOwnDefIcon), "%s\\%s%s", g_szProgramDir, AfxGetApp()->m_pszExeName, ".EXE,0");

  // Case is ignored because the click handlers store capitals: YELLOW still ticks the yellow
  // button. An empty or unknown name ticks none.
  if (_strcmpi("Yellow", m_szColor) == 0) CheckDlgButton(IDC_COLOR_YELLOW, BST_CHECKED);
  if (_strcmpi("Blue", m_szColor) == 0) CheckDlgButton(IDC_COLOR_BLUE, BST_CHECKED);
  if (_strcmpi("Pink", m_szColor) == 0) CheckDlgButton(IDC_COLOR_PINK, BST_CHECKED);
  if (_strcmpi("Green", m_szColor) == 0) CheckDlgButton(IDC_COLOR_GREEN, BST_CHECKED);

  if (!m_bCmdLineAbsent && _strcmpi(m_szOwnCmdLine, m_szCmdLine) == 0) {
    m_bDefaultPlayer = 1;
    m_bWasDefault = 1;
  } else {
    m_bDefaultPlayer = 0;
    m_bWasDefault = 0;
  }

  UpdateData(FALSE);
  return TRUE;
}

void CSettingsDlg::ReadAssociation() {
  CRegistryKey reg;
  reg.SetRoot(HKEY_CLASSES_ROOT);
  reg.OpenSubKey("cdafile", TRUE);
  reg.OpenSubKey("shell", TRUE);
  reg.OpenSubKey("play", TRUE);
  reg.OpenSubKey("command", TRUE);
  TakeText(m_szCmdLine, reg.QueryString(""), &m_bCmdLineAbsent);
  reg.Close();

  reg.SetRoot(HKEY_CLASSES_ROOT);
  reg.OpenSubKey("cdafile", FALSE);
  reg.OpenSubKey("DefaultIcon", TRUE);
  TakeText(m_szDefIcon, reg.QueryString(""), &m_bDefIconAbsent);
}

void CSettingsDlg::OnOK() {
  // If another command was registered, the texts read at opening are saved before anything is
  // written, so they can be given back later. If the command was already this program's, saving is
  // skipped, as it would replace the earlier player's command with our own.
  if (m_bWasDefault == 0) {
    SavePrevious();
    UpdateData(TRUE);
    WriteAssociation(m_bDefaultPlayer == 1 ? ASSOC_OWN : ASSOC_PREVIOUS);
  } else {
    UpdateData(TRUE);
    if (m_bDefaultPlayer == 1) {
      WriteAssociation(ASSOC_OWN);
    } else {
      // The command buffer still holds this program's own command here, so the saved texts must be
      // loaded before the write.
      LoadPrevious();
      WriteAssociation(ASSOC_PREVIOUS);
    }
  }

  UpdateData(TRUE);

  CRegistryKey reg;
  OpenSettingsKey(reg);
  reg.SetString("StayOnTop", m_bStayOnTop == 1 ? "YES" : "NO");

  m_bInTray = m_bTray == 1 ? 1 : 0;
  OpenSettingsKey(reg);
  reg.SetString("Tray", m_bTray == 1 ? "YES" : "NO");
  reg.SetString("Splash", m_bSplash == 1 ? "YES" : "NO");
  reg.SetString("Autoplay", m_bAutoPlay == 1 ? "YES" : "NO");
  reg.SetString("Color", m_szColor);

  CDialog::OnOK();
}

void CSettingsDlg::SavePrevious() {
  // A text that was absent is not saved: the marker would come back as a command.
  CRegistryKey reg;
  OpenSettingsKey(reg);
  if (!m_bDefIconAbsent) reg.SetString("PrevDefIcon", m_szDefIcon);
  if (!m_bCmdLineAbsent) reg.SetString("PrevCmdLine", m_szCmdLine);
}

void CSettingsDlg::LoadPrevious() {
  CRegistryKey reg;
  OpenSettingsKey(reg);
  TakeText(m_szCmdLine, reg.QueryString("PrevCmdLine"), &m_bCmdLineAbsent);
  TakeText(m_szDefIcon, reg.QueryString("PrevDefIcon"), &m_bDefIconAbsent);
}

void CSettingsDlg::WriteAssociation(int nMode) {
  BOOL bOwn = nMode == ASSOC_OWN;
  // An absent text leaves its keys as they were, except when the own texts are given back
  // with nothing saved: the user's choice takes effect, and the keys are emptied.
  BOOL bGiveBack = !bOwn && m_bWasDefault == 1;
  // If the program was the default, the box is cleared and nothing was saved, bGiveBack is true
  // and both texts are written empty. If it was not the default and the command was absent,
  // bWriteCommand is false and that key is not touched.
  const char* szIcon = bOwn ? m_szOwnDefIcon : m_bDefIconAbsent ? "" : m_szDefIcon;
  const char* szCommand = bOwn ? m_szOwnCmdLine : m_bCmdLineAbsent ? "" : m_szCmdLine;
  BOOL bWriteIcon = bOwn || !m_bDefIconAbsent || bGiveBack;
  BOOL bWriteCommand = bOwn || !m_bCmdLineAbsent || bGiveBack;

  CRegistryKey reg;
  const char* const aszClasses[] = {"cdafile", "AudioCD"};
  // Both classes receive the same texts, though only those of cdafile are read and saved.
  for (const char* szClass : aszClasses) {
    if (bWriteIcon) {
      reg.SetRoot(HKEY_CLASSES_ROOT);
      reg.OpenSubKey(szClass, TRUE);
      reg.OpenSubKey("DefaultIcon", TRUE);
      reg.SetString("", szIcon);
      reg.Close();
    }
    if (bWriteCommand) {
      reg.SetRoot(HKEY_CLASSES_ROOT);
      reg.OpenSubKey(szClass, TRUE);
      reg.OpenSubKey("Shell", TRUE);
      reg.OpenSubKey("Play", TRUE);
      reg.OpenSubKey("Command", TRUE);
      reg.SetString("", szCommand);
      reg.Close();
    }
  }
}

// The handlers change only the dialog's copy, which EditSettings takes over on IDOK, so cancelling
// keeps the old colour.
void CSettingsDlg::OnColorYellow() { strcpy(m_szColor, "YELLOW"); }
void CSettingsDlg::OnColorBlue() { strcpy(m_szColor, "BLUE"); }
void CSettingsDlg::OnColorPink() { strcpy(m_szColor, "PINK"); }
void CSettingsDlg::OnColorGreen() { strcpy(m_szColor, "GREEN"); }

void CPlayerDlg::EditSettings() {
  CSettingsDlg dlg(NULL);
  dlg.m_bStayOnTop = m_bStayOnTop == 1 ? 1 : 0;
  lstrcpynA(dlg.m_szColor, m_szColor, sizeof(dlg.m_szColor));
  dlg.m_bInTray = m_bInTray;
  dlg.m_bTray = m_bInTray == 1 ? 1 : 0;
  dlg.m_bSplash = m_bSplash;
  dlg.m_bAutoPlay = m_bAutoPlay;

  if (dlg.DoModal() == IDOK) {
    if (dlg.m_bStayOnTop == 1) {
      m_bStayOnTop = 1;
      SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
      m_bStayOnTop = 0;
      SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    lstrcpynA(m_szColor, dlg.m_szColor, sizeof(m_szColor));
    GetDlgItem(IDC_DISPLAY)->InvalidateRect(NULL, TRUE);
  }

  // This also runs after a cancel, but then m_bInTray still has the value copied in, as only OnOK
  // changes it, and neither branch is taken.
  if (dlg.m_bInTray == 1 && m_bInTray == 0) {
    AddTrayIcon();
    m_bInTray = 1;
  } else if (dlg.m_bInTray != 1 && m_bInTray == 1) {
    RemoveTrayIcon();
    m_bInTray = 0;
  }
  m_bSplash = dlg.m_bSplash;
  m_bAutoPlay = dlg.m_bAutoPlay;
}
