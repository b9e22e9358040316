// The player window: construction, data exchange, message map, start-up sequence and
// the ends of the window.
#include "app/PlayerDlg.h"

#include <cstring>

#include "app/PathHelpers.h"
#include "app/SplashDlg.h"
#include "settings/RegistryKey.h"

// Filled in OnInitDialog and empty until then. It holds at most 99 characters and the terminating
// zero; a longer directory is cut.
char g_szProgramDir[100];

// Sets plain state only, because the window and its controls do not exist yet; settings and disc
// are read in OnInitDialog. The icon comes from the application object, which must therefore exist
// before the dialog.
CPlayerDlg::CPlayerDlg(CWnd* pParent)
    : CDialog(CPlayerDlg::IDD, pParent),
      m_bRepeatBox(0),
      m_wDeviceID(0),
      m_bDiscLoaded(0),
      m_nCurrentTrack(0),
      m_bDoorOpen(0),
      m_nTrackCount(0),
      m_bPlaying(0),
      m_bRepeat(0),
      m_nPlayMode(0),
      m_anProgram(),
      m_nProgramCount(0),
      m_nProgramPos(0),
      m_szProgram(),
      m_szDiscId(),
      m_szIniPath(),
      m_bDiscInfo(0),
      m_bStayOnTop(0),
      m_szColor(),
      m_bInTray(0),
      m_nid(),
      m_bSplash(0),
      m_bAutoPlay(0),
      m_bDisplayWrite(0),
      m_bAlreadyRunning(0) {
  m_strSelTrack = "";
  m_strDisplay = "";
  m_strArtist = "";
  m_strTitle = "";
  m_strGenre = "";
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CPlayerDlg::~CPlayerDlg() = default;

// Runs in both directions, as UpdateData asks. The list and the display appear twice: once to bind
// the control object and once to exchange its text.
void CPlayerDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_PREV, m_btnPrev);
  DDX_Control(pDX, IDC_NEXT, m_btnNext);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Control(pDX, IDC_PLAY, m_btnPlay);
  DDX_Control(pDX, IDC_DISPLAY, m_editDisplay);
  DDX_Control(pDX, IDC_TRACKLIST, m_listTracks);
  DDX_LBString(pDX, IDC_TRACKLIST, m_strSelTrack);
  DDX_Check(pDX, IDC_REPEAT, m_bRepeatBox);
  DDX_Text(pDX, IDC_DISPLAY, m_strDisplay);
}

// The three mode buttons share one handler, so OnMode has to find out for itself which of them is
// set.
BEGIN_MESSAGE_MAP(CPlayerDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_INFO, OnInfo)
ON_WM_RBUTTONUP()
ON_LBN_SELCHANGE(IDC_TRACKLIST, OnSelchangeTracklist)
ON_BN_CLICKED(IDC_OFF, OnOff)
ON_BN_CLICKED(IDC_PLAY, OnPlay)
ON_BN_CLICKED(IDC_STOP, OnStop)
ON_BN_CLICKED(IDC_PREV, OnPrev)
ON_BN_CLICKED(IDC_NEXT, OnNext)
ON_BN_CLICKED(IDC_CLEAR, OnClear)
ON_WM_CHAR()
ON_BN_CLICKED(IDC_MODE_NORMAL, OnMode)
ON_BN_CLICKED(IDC_MODE_PROGRAM, OnMode)
ON_BN_CLICKED(IDC_MODE_SINGLE, OnMode)
ON_BN_CLICKED(IDC_REPEAT, OnRepeat)
ON_LBN_DBLCLK(IDC_TRACKLIST, OnDblclkTracklist)
ON_BN_CLICKED(IDC_LOAD, OnLoad)
ON_BN_CLICKED(IDC_EJECT, OnEject)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_VOLUME, OnVolume)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_EN_SETFOCUS(IDC_DISPLAY, OnSetfocusDisplay)
ON_WM_QUERYOPEN()
ON_MESSAGE(WM_USER, OnTrayNotify)
ON_WM_MOUSEMOVE()
ON_WM_CLOSE()
ON_EN_CHANGE(IDC_DISPLAY, OnChangeDisplay)
ON_EN_UPDATE(IDC_DISPLAY, OnUpdateDisplay)
ON_LBN_SETFOCUS(IDC_TRACKLIST, OnSetfocusTracklist)
ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
END_MESSAGE_MAP()

BOOL CPlayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // Only one copy of the player runs at a time.
  m_bAlreadyRunning = 0;
  SECURITY_ATTRIBUTES sa;
  sa.nLength = sizeof(SECURITY_ATTRIBUTES);
  sa.lpSecurityDescriptor = NULL;
  sa.bInheritHandle = TRUE;
  // The call succeeds for a second copy too; only GetLastError tells the two cases apart, so
  // nothing may come between them. The handle is not closed here, which keeps the name taken until
  // the process ends.
  CreateMutexA(&sa, FALSE, "Rondisk3");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    m_bAlreadyRunning = 1;
    // Posts WM_QUIT, which ends the message loop of this second copy.
    PostQuitMessage(0);
  } else {
    m_bAlreadyRunning = 0;
  }
  // A second copy leaves before the settings, the tray icon and the disc are touched.
  if (m_bAlreadyRunning == 1) return TRUE;

  SetButtonPictures();
  m_bDisplayWrite = 0;

  // This one key object serves all the settings read below, down to Autoplay, so it has to be
  // opened before the first QueryString.
  CRegistryKey regSettings;
  regSettings.SetRoot(HKEY_LOCAL_MACHINE);
  regSettings.OpenSubKey("SOFTWARE", FALSE);
  regSettings.OpenSubKey("Kelmora", TRUE);
  regSettings.OpenSubKey("Rondisk", TRUE);

  // StayOnTop and Tray must read exactly "YES", so "yes" counts as off. Splash and Autoplay
  // further down ignore case.
  if (strcmp(regSettings.QueryString("StayOnTop"), "YES") == 0) {
    m_bStayOnTop = 1;
    // The zeros for place and size are ignored because of the two flags; just the z-order changes.
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else {
    m_bStayOnTop = 0;
  }

  if (strcmp(regSettings.QueryString("Tray"), "YES") == 0) {
    AddTrayIcon();
    m_bInTray = 1;
  } else {
    m_bInTray = 0;
  }

  // The name is cut to the buffer and then checked without regard to case. Anything but the four
  // known colours, an empty setting included, becomes Blue.
  lstrcpynA(m_szColor, regSettings.QueryString("Color"), sizeof(m_szColor));
  if (_strcmpi(m_szColor, "Yellow") != 0 && _strcmpi(m_szColor, "Blue") != 0 && _strcmpi(m_szColor, "Pink") != 0 &&
      _strcmpi(m_szColor, "Green") != 0)
    strcpy(m_szColor, "Blue");

  // The directory is taken from the whole path before it is cut to the buffer, so that a
  // long file name cannot shorten it.
  CString strProgramDir = GetDirectoryPart(AfxGetApp()->m_pszHelpFilePath);
  lstrcpynA(g_szProgramDir, strProgramDir, sizeof(g_szProgramDir));

  // The splash window is modal, so the rest of the start-up waits until it closes.
  if (_strcmpi(regSettings.QueryString("Splash"), "YES") == 0) {
    CSplashDlg dlgSplash(NULL);
    dlgSplash.DoModal();
    m_bSplash = 1;
  } else {
    m_bSplash = 0;
  }

  BuildTrayMenu();
  AmendSystemMenu();

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  SetMenuPictures();

  // Tracks count from 1 but list rows from 0, so track 1 is row 0; the SetCurSel calls below allow
  // for this.
  m_nCurrentTrack = 1;
  m_nProgramCount = 0;
  m_nProgramPos = 0;
  ::SendMessageA(GetDlgItem(IDC_MODE_NORMAL)->m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessageA(GetDlgItem(IDC_MODE_SINGLE)->m_hWnd, BM_SETCHECK, BST_UNCHECKED, 0);
  ::SendMessageA(GetDlgItem(IDC_MODE_PROGRAM)->m_hWnd, BM_SETCHECK, BST_UNCHECKED, 0);
  m_bRepeat = 0;
  m_nPlayMode = PLAYMODE_NORMAL;
  m_bPlaying = 0;
  m_bDiscLoaded = 0;

  CString strCmdName = GetBaseName(AfxGetApp()->m_lpCmdLine);

  // A result of 0 means that a disc was read. The scan has to come before the Autoplay branch,
  // which tests m_bDiscLoaded.
  if (ScanDisc() == 0) m_bDiscLoaded = 1;

  // The catalogue lives in the Windows directory; a directory too long for the buffer
  // leaves the name cut, never written past it.
  GetWindowsDirectoryA(m_szIniPath, 255);
  // The file name is added at the end of the directory, with the room left as its limit: after
  // C:\Windows, 10 characters long, writing starts at offset 10.
  size_t nUsed = strlen(m_szIniPath);
  lstrcpynA(m_szIniPath + nUsed, "\\cdplayer.ini", static_cast<int>(sizeof(m_szIniPath) - nUsed));

  LoadDiscInfo();

  // A track named on the command line comes first; Autoplay is then not looked at.
  if (!strCmdName.IsEmpty()) {
    StartCommandLineTrack(strCmdName);
  } else if (m_bDiscLoaded == 1) {
    if (_strcmpi(regSettings.QueryString("Autoplay"), "YES") == 0) {
      m_nCurrentTrack = 1;
      m_listTracks.SetCurSel(0);
      PlayTrack(m_nCurrentTrack);
      m_bAutoPlay = 1;
    } else {
      m_bAutoPlay = 0;
    }
  }

  return TRUE;
}

void CPlayerDlg::StartCommandLineTrack(const CString& strName) {
  // A shell track file such as D:\Track05.cda names its track in the last two characters.
  int nTrack = atoi(strName.Right(2));
  m_listTracks.SetCurSel(nTrack - 1);
  m_nCurrentTrack = nTrack;
  PlayTrack(nTrack);
}

// The player's own writes set m_bDisplayWrite beforehand to get past this check. The flag covers
// one update, as it is cleared at the end, so it must be set again for the next write.
void CPlayerDlg::OnUpdateDisplay() {
  // The user cannot change the display: a typed character is undone at once.
  if (m_bDisplayWrite == 0) {
    // Writes the stored text back over what was typed; moving the focus to the list then takes
    // further keys away from the display.
    UpdateData(FALSE);
    m_listTracks.SetFocus();
  }
  m_bDisplayWrite = 0;
}

// Playback stops and the tray icon goes while the window still exists; OnOK, which closes the
// dialog, therefore comes last.
void CPlayerDlg::OnOff() {
  StopPlay();
  if (m_bInTray == 1) RemoveTrayIcon();
  OnOK();
}

// Closing by the title bar does not pass through OnOff, so the tray icon is removed here as well.
// Playback is stopped later, in OnDestroy.
void CPlayerDlg::OnClose() {
  if (m_bInTray == 1) RemoveTrayIcon();
  CDialog::OnClose();
}

BOOL CPlayerDlg::DestroyWindow() {
  // The timer is named by window handle and id, so it must be stopped while m_hWnd is still set.
  KillTimer(1);
  return CDialog::DestroyWindow();
}

// Stops playback however the window ends. On the way out through OnOff, StopPlay may thus run
// twice.
void CPlayerDlg::OnDestroy() {
  CDialog::OnDestroy();
  StopPlay();
}

// Messages that only get the default processing.
void CPlayerDlg::OnRButtonUp(UINT nFlags, POINT point) { CDialog::OnRButtonUp(nFlags, point); }
void CPlayerDlg::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { CDialog::OnChar(nChar, nRepCnt, nFlags); }
BOOL CPlayerDlg::OnQueryOpen() { return CDialog::OnQueryOpen(); }
void CPlayerDlg::OnMouseMove(UINT nFlags, POINT point) { CDialog::OnMouseMove(nFlags, point); }

// Notifications the player takes without doing anything.
void CPlayerDlg::OnSetfocusDisplay() {}
// The message map still names this handler, and its entry marks the notification as handled, so it
// gets no default processing.
void CPlayerDlg::OnChangeDisplay() {}
void CPlayerDlg::OnSetfocusTracklist() {}
