// Play modes, the program list and the transport controls; what follows each track.
#include <cstdio>
#include <cstring>

#include "app/PlayerDlg.h"

// With nothing selected GetCurSel gives LB_ERR, which is -1, so the track becomes 0.
void CPlayerDlg::OnSelchangeTracklist() { m_nCurrentTrack = m_listTracks.GetCurSel() + 1; }

void CPlayerDlg::OnDblclkTracklist() {
  int nTrack = m_listTracks.GetCurSel() + 1;
  if (m_nProgramCount >= 25) return;

  m_anProgram[m_nProgramCount] = nTrack;
  size_t nUsed = m_nProgramCount == 0 ? 0 : strlen(m_szProgram);
  snprintf(m_szProgram + nUsed, sizeof(m_szProgram) - nUsed, m_nProgramCount == 0 ? "%d" : " %d", nTrack);

  // The program's own write passes the display guard once. The guard ends with the push:
  // a text equal to the display's changes nothing, and no update comes to clear it.
  m_bDisplayWrite = 1;
  m_strDisplay = m_szProgram;
  UpdateData(FALSE);
  m_bDisplayWrite = 0;
  m_nProgramCount++;
}

void CPlayerDlg::OnPlay() {
  // Play never restarts while a track is being followed.
  if (m_bPlaying == 1) return;

  if (m_nPlayMode == PLAYMODE_PROGRAM) {
    // The position is only read here; OnMciNotify moves it on when the track ends.
    if (m_nProgramPos >= m_nProgramCount) return;
    int nTrack = m_anProgram[m_nProgramPos];
    m_bPlaying = 0;
    PlayTrack(nTrack);
    m_listTracks.SetCurSel(nTrack - 1);
  } else if (m_nPlayMode == PLAYMODE_NORMAL || m_nPlayMode == PLAYMODE_SINGLE) {
    int nTrack = m_nCurrentTrack;
    m_bPlaying = 0;
    // PlayTrack opens the device anew, so an instance still held must be closed first. StopPlay
    // also removes queued notifications, which would otherwise be taken for the end of the new
    // track.
    if (StopPlay() != 0) return;
    if (PlayTrack(nTrack) != 0) {
      ::MessageBoxA(NULL, "Audio CD not detected !", "Error", MB_OK);
      m_bPlaying = 0;
      return;
    }
    m_bPlaying = 1;
    m_listTracks.SetCurSel(nTrack - 1);
  }
}

void CPlayerDlg::OnStop() { StopPlay(); }

// Selects and stops without starting anything; the user presses Play to hear the selected track.
// Single mode has no branch here, so the button does nothing in it.
void CPlayerDlg::OnPrev() {
  if (m_nPlayMode == PLAYMODE_NORMAL) {
    m_nCurrentTrack--;
    if (m_nCurrentTrack < 1) m_nCurrentTrack = 1;
    m_listTracks.SetCurSel(m_nCurrentTrack - 1);
    StopPlay();
  } else if (m_nPlayMode == PLAYMODE_PROGRAM) {
    m_nProgramPos -= 2;
    if (m_nProgramPos < 0) {
      m_nProgramPos = 0;
      StopPlay();
    } else {
      int nTrack = m_anProgram[m_nProgramPos];
      StopPlay();
      m_nCurrentTrack = nTrack;
      m_listTracks.SetCurSel(nTrack - 1);
    }
  }
}

void CPlayerDlg::OnNext() {
  if (m_nPlayMode == PLAYMODE_NORMAL) {
    m_nCurrentTrack++;
    // With 12 tracks, Next on track 12 stays at 12, and the play is still stopped.
    if (m_nCurrentTrack > m_nTrackCount) m_nCurrentTrack = m_nTrackCount;
    m_listTracks.SetCurSel(m_nCurrentTrack - 1);
    StopPlay();
  } else if (m_nPlayMode == PLAYMODE_PROGRAM) {
    if (m_nProgramPos >= m_nProgramCount) {
      // Past the last entry the play stops and the position returns to the first one, while the
      // list selection stays where it was.
      StopPlay();
      m_nProgramPos = 0;
    } else {
      int nTrack = m_anProgram[m_nProgramPos];
      StopPlay();
      m_nCurrentTrack = nTrack;
      m_listTracks.SetCurSel(nTrack - 1);
      m_nProgramPos++;
    }
  }
}

void CPlayerDlg::OnClear() {
  // The Normal radio is shown checked; the mode in force is left to the radios' handler.
  CheckDlgButton(IDC_MODE_NORMAL, BST_CHECKED);
  CheckDlgButton(IDC_MODE_SINGLE, BST_UNCHECKED);
  CheckDlgButton(IDC_MODE_PROGRAM, BST_UNCHECKED);
  // Setting the count to 0 is enough to empty the program: the old numbers stay in m_anProgram but
  // are no longer read as entries.
  m_nProgramCount = 0;
  m_nProgramPos = 0;
  m_strDisplay = "";
  UpdateData(FALSE);
}

// A running track is not touched. OnMciNotify reads the mode only when the track ends, so a change
// made during play already decides what follows it.
void CPlayerDlg::OnMode() {
  m_nProgramPos = 0;
  if (IsDlgButtonChecked(IDC_MODE_NORMAL)) m_nPlayMode = PLAYMODE_NORMAL;
  if (IsDlgButtonChecked(IDC_MODE_SINGLE)) m_nPlayMode = PLAYMODE_SINGLE;
  if (IsDlgButtonChecked(IDC_MODE_PROGRAM)) m_nPlayMode = PLAYMODE_PROGRAM;
}

void CPlayerDlg::OnRepeat() {
  UpdateData(TRUE);
  m_bRepeat = m_bRepeatBox == 1 ? 1 : 0;
}

void CPlayerDlg::OnLoad() {
  m_nCurrentTrack = 1;
  m_nProgramCount = 0;
  m_nProgramPos = 0;
  CheckDlgButton(IDC_MODE_NORMAL, BST_CHECKED);
  CheckDlgButton(IDC_MODE_SINGLE, BST_UNCHECKED);
  CheckDlgButton(IDC_MODE_PROGRAM, BST_UNCHECKED);
  // The device is not stopped: a playing track goes on, no longer followed. The Repeat
  // box keeps its tick while repeat is off.
  m_bRepeat = 0;
  m_nPlayMode = PLAYMODE_NORMAL;
  m_bDiscLoaded = 0;
  // This must come before the scan: with m_bAutoPlay set, ScanDisc starts track 1 itself and sets
  // the flag to 1. Clearing it afterwards would leave that play without a successor.
  m_bPlaying = 0;
  // ScanDisc also returns 0 for an empty drive or a data disc, so m_bDiscLoaded tells that the
  // scan met no device error, not that tracks were listed.
  if (ScanDisc() == 0) {
    m_bDiscLoaded = 1;
    LoadDiscInfo();
  }
}

// Decides what follows when the device reports a play. The reported play still holds the device,
// so StopPlay comes before PlayTrack in every branch.
LRESULT CPlayerDlg::OnMciNotify(WPARAM, LPARAM) {
  // Notifications of plays that were stopped arrive after StopPlay cleared the flag.
  if (m_bPlaying == 0) return 0;

  if (m_nPlayMode == PLAYMODE_NORMAL) {
    // With 12 tracks, the end of track 11 starts 12. The end of 12 gives 13, which is past the
    // count, so track 1 follows if repeat is on and otherwise the play stops.
    int nNext = m_nCurrentTrack + 1;
    if (nNext <= m_nTrackCount) {
      m_nCurrentTrack = nNext;
      StopPlay();
      FlashWindow(FALSE);
      PlayTrack(nNext);
      m_listTracks.SetCurSel(nNext - 1);
    } else if (m_bRepeat == 1) {
      m_nCurrentTrack = 1;
      StopPlay();
      PlayTrack(1);
      m_listTracks.SetCurSel(0);
    } else {
      StopPlay();
    }
  } else if (m_nPlayMode == PLAYMODE_SINGLE) {
    StopPlay();
    if (m_bRepeat == 1) {
      PlayTrack(m_nCurrentTrack);
      m_listTracks.SetCurSel(m_nCurrentTrack - 1);
    }
  } else if (m_nPlayMode == PLAYMODE_PROGRAM) {
    // With the program 3, 7, the end of track 3 makes the position 1 and starts 7. The next end
    // makes it 2, equal to the count, and the program repeats or stops.
    m_nProgramPos++;
    if (m_nProgramPos < m_nProgramCount) {
      int nTrack = m_anProgram[m_nProgramPos];
      StopPlay();
      PlayTrack(nTrack);
      m_nCurrentTrack = nTrack;
      m_listTracks.SetCurSel(nTrack - 1);
    } else if (m_bRepeat == 1 && m_nProgramCount > 0) {
      // The count is tested as well as repeat because OnClear can empty the program while one of
      // its tracks is playing.
      m_nProgramPos = 0;
      int nTrack = m_anProgram[0];
      StopPlay();
      PlayTrack(nTrack);
      m_nCurrentTrack = nTrack;
      m_listTracks.SetCurSel(nTrack - 1);
    } else {
      StopPlay();
      // Back to the first entry, so that the next Play starts the program again; left at the
      // count, OnPlay would return at once.
      m_nProgramPos = 0;
    }
  }
  return 0;
}
