// The player window: all player state and every user-interface object of the program.
#pragma once

#include "afx/afxwin.h"
#include "res/resource.h"

// What follows a finished track: NORMAL goes on to the next one, SINGLE stops, PROGRAM takes the
// next entry of m_anProgram. With repeat on, each starts its own range again.
#define PLAYMODE_NORMAL 1
#define PLAYMODE_SINGLE 2
#define PLAYMODE_PROGRAM 3

// The program directory without a trailing backslash, set at start-up.
extern char g_szProgramDir[100];

// Playing is driven by messages: PlayTrack asks the device to notify this window, and OnMciNotify
// picks the next track from the mode, position and repeat fields below.
class CPlayerDlg : public CDialog {
 public:
  explicit CPlayerDlg(CWnd* pParent = NULL);
  ~CPlayerDlg() override;
  enum { IDD = IDD_PLAYER_DIALOG };

  // Controls, exchanged data and player state, in declaration order.
  CButton m_btnPrev;
  CButton m_btnNext;
  CButton m_btnStop;
  CButton m_btnPlay;
  CEdit m_editDisplay;
  CListBox m_listTracks;
  CString m_strSelTrack;
  int m_bRepeatBox;
  CString m_strDisplay;
  // The MCI device opened last. It is held open from PlayTrack to StopPlay and from OpenDoor to
  // CloseDoor; at other times the number may name a closed device.
  UINT m_wDeviceID;
  int m_bDiscLoaded;
  // Counts from 1, one more than the list box index.
  int m_nCurrentTrack;
  int m_bDoorOpen;
  int m_nTrackCount;
  // Set to 1 by a successful PlayTrack and cleared by StopPlay and OnLoad. While it is 0,
  // OnMciNotify ignores the device's notifications.
  int m_bPlaying;
  int m_bRepeat;
  int m_nPlayMode;
  // Track numbers counting from 1; only the first m_nProgramCount entries are valid.
  int m_anProgram[25];
  int m_nProgramCount;
  // Index into m_anProgram. It may equal m_nProgramCount, and then OnPlay starts nothing.
  int m_nProgramPos;
  // The program as display text. 25 two-digit tracks need 50 digits, 24 spaces and the end mark,
  // 75 bytes in all.
  char m_szProgram[100];
  char m_szDiscId[255];
  char m_szIniPath[257];
  CString m_strArtist;
  CString m_strTitle;
  CString m_strGenre;
  // Becomes 1 once the disc's identity was read, even if the catalogue has no entry for it.
  int m_bDiscInfo;
  int m_bStayOnTop;
  CBitmap m_bmpMenuHelp;
  CBitmap m_bmpMenuDiscInfo;
  CBitmap m_bmpMenuOptions;
  CBitmap m_bmpMenuAbout;
  char m_szColor[12];
  int m_bInTray;
  CMenu m_menuTray;
  NOTIFYICONDATA m_nid;
  int m_bSplash;
  int m_bAutoPlay;
  int m_bDisplayWrite;
  int m_bAlreadyRunning;
  CBitmap m_bmpPlay;
  CBitmap m_bmpStop;
  CBitmap m_bmpNext;
  CBitmap m_bmpPrev;
  HICON m_hIcon;
  // The display's black background, made on its first colour request.
  CBrush m_brushDisplay;

  // Device commands.
  int ScanDisc();
  // Returns 0 with the device left open, or the MCI error with it closed.
  int PlayTrack(int nTrack);
  int StopPlay();
  int OpenDoor();
  int CloseDoor();
  // Catalogue, dialogs, tray, help.
  int LoadDiscInfo();
  void EditDiscInfo();
  void EditSettings();
  void AddTrayIcon();
  void RemoveTrayIcon();
  void ShowHelp();

  BOOL DestroyWindow() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnInfo();
  void OnRButtonUp(UINT nFlags, POINT point);
  void OnSelchangeTracklist();
  void OnOff();
  void OnPlay();
  void OnStop();
  void OnPrev();
  void OnNext();
  void OnClear();
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnMode();
  void OnRepeat();
  void OnDblclkTracklist();
  void OnLoad();
  void OnEject();
  void OnTimer(UINT_PTR nIDEvent);
  void OnVolume();
  void OnDestroy();
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  void OnSetfocusDisplay();
  BOOL OnQueryOpen();
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(UINT nFlags, POINT point);
  void OnClose();
  void OnChangeDisplay();
  void OnUpdateDisplay();
  void OnSetfocusTracklist();
  LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // Pieces of the start-up sequence.
  void SetButtonPictures();
  void BuildTrayMenu();
  void AmendSystemMenu();
  void SetMenuPictures();
  void StartCommandLineTrack(const CString& strName);
};
