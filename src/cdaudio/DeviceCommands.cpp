// The CD device commands: scan, play, stop, door; the eject button and the rescan timer.
#include "app/PlayerDlg.h"

namespace {

MCIERROR OpenDevice(MCIDEVICEID* pID) {
  MCI_OPEN_PARMS mciOpenParms = {};
  mciOpenParms.lpstrDeviceType = "cdaudio";
  MCIERROR dwReturn = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&mciOpenParms));
  if (dwReturn == 0) *pID = mciOpenParms.wDeviceID;
  return dwReturn;
}

MCIERROR SetTimeFormat(MCIDEVICEID wDeviceID, DWORD dwFormat) {
  MCI_SET_PARMS mciSetParms = {};
  mciSetParms.dwTimeFormat = dwFormat;
  return mciSendCommandA(wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&mciSetParms));
}

MCIERROR QueryStatus(MCIDEVICEID wDeviceID, DWORD dwItem, DWORD_PTR* pReturn) {
  MCI_STATUS_PARMS mciStatusParms = {};
  mciStatusParms.dwItem = dwItem;
  MCIERROR dwReturn = mciSendCommandA(wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&mciStatusParms));
  *pReturn = mciStatusParms.dwReturn;
  return dwReturn;
}

MCIERROR QueryTrackStatus(MCIDEVICEID wDeviceID, DWORD dwItem, int nTrack, DWORD_PTR* pReturn) {
  MCI_STATUS_PARMS mciStatusParms = {};
  mciStatusParms.dwItem = dwItem;
  mciStatusParms.dwTrack = static_cast<DWORD>(nTrack);
  DWORD dwFlags = MCI_STATUS_ITEM | MCI_TRACK;
  MCIERROR dwReturn = mciSendCommandA(wDeviceID, MCI_STATUS, dwFlags, reinterpret_cast<DWORD_PTR>(&mciStatusParms));
  *pReturn = mciStatusParms.dwReturn;
  return dwReturn;
}

void CloseDevice(MCIDEVICEID wDeviceID, DWORD dwFlags) { mciSendCommandA(wDeviceID, MCI_CLOSE, dwFlags, 0); }

}  // namespace

int CPlayerDlg::ScanDisc() {
  int nEntries = m_listTracks.GetCount();
  for (int i = 0; i < nEntries; i++) m_listTracks.DeleteString(0);

  MCIDEVICEID wDeviceID = 0;
  MCIERROR dwReturn = OpenDevice(&wDeviceID);
  if (dwReturn) return static_cast<int>(dwReturn);
  m_wDeviceID = wDeviceID;

  if ((dwReturn = SetTimeFormat(m_wDeviceID, MCI_FORMAT_MSF)) != 0) {
    CloseDevice(m_wDeviceID, 0);
    return static_cast<int>(dwReturn);
  }

  DWORD_PTR dwValue = 0;
  if (QueryStatus(m_wDeviceID, MCI_STATUS_MEDIA_PRESENT, &dwValue) != 0) {
    m_bDoorOpen = 0;
    CloseDevice(m_wDeviceID, 0);
    return 0;
  }
  if (dwValue == 0) {
    CloseDevice(m_wDeviceID, 0);
    return 0;
  }

  if (QueryTrackStatus(m_wDeviceID, MCI_CDA_STATUS_TYPE_TRACK, 1, &dwValue) != 0) {
    MessageBox("No audio CD detected !", "Insert disk", MB_OK);
    CloseDevice(m_wDeviceID, 0);
    return 0;
  }
  // A disc whose first track holds data is not offered at all.
  if (dwValue == MCI_CDA_TRACK_OTHER) {
    CloseDevice(m_wDeviceID, 0);
    return 0;
  }

  m_bDoorOpen = 0;
  if ((dwReturn = QueryStatus(m_wDeviceID, MCI_STATUS_NUMBER_OF_TRACKS, &dwValue)) != 0) {
    CloseDevice(m_wDeviceID, 0);
    return static_cast<int>(dwReturn);
  }
  int nTracks = static_cast<int>(dwValue);
  CloseDevice(m_wDeviceID, 0);

  for (int i = 1; i <= nTracks; i++) {
    CString strEntry;
    strEntry.Format("Track %d", i);
    m_listTracks.AddString(strEntry);
  }
  m_nTrackCount = nTracks;

  if (m_bAutoPlay == 1) {
    m_nCurrentTrack = 1;
    m_listTracks.SetCurSel(0);
    PlayTrack(1);
  }
  return 0;
}

int CPlayerDlg::PlayTrack(int nTrack) {
  m_bPlaying = 0;

  MCIDEVICEID wDeviceID = 0;
  MCIERROR dwReturn = OpenDevice(&wDeviceID);
  if (dwReturn) return static_cast<int>(dwReturn);
  m_wDeviceID = wDeviceID;

  DWORD dwFrom, dwTo;
  if (nTrack < m_nTrackCount) {
    // A track with a successor plays up to the first frame of the next one.
    if ((dwReturn = SetTimeFormat(m_wDeviceID, MCI_FORMAT_TMSF)) != 0) {
      CloseDevice(m_wDeviceID, 0);
      return static_cast<int>(dwReturn);
    }
    dwFrom = MCI_MAKE_TMSF(static_cast<BYTE>(nTrack), 0, 0, 0);
    dwTo = MCI_MAKE_TMSF(static_cast<BYTE>(nTrack + 1), 0, 0, 0);
  } else {
    // The last track ends one second and one frame before its length.
    DWORD_PTR dwValue = 0;
    if ((dwReturn = SetTimeFormat(m_wDeviceID, MCI_FORMAT_MSF)) != 0 ||
        (dwReturn = QueryTrackStatus(m_wDeviceID, MCI_STATUS_POSITION, m_nTrackCount, &dwValue)) != 0 ||
        (dwReturn = QueryTrackStatus(m_wDeviceID, MCI_STATUS_LENGTH, nTrack, &dwValue)) != 0 ||
        (dwReturn = SetTimeFormat(m_wDeviceID, MCI_FORMAT_TMSF)) != 0) {
      CloseDevice(m_wDeviceID, 0);
      return static_cast<int>(dwReturn);
    }
    DWORD dwLength = static_cast<DWORD>(dwValue);
    int nMinutes = MCI_MSF_MINUTE(dwLength);
    int nSeconds = MCI_MSF_SECOND(dwLength) - 1;
    int nFrames = MCI_MSF_FRAME(dwLength) - 1;
    if (nFrames < 0) {
      nFrames += 75;
      nSeconds -= 1;
    }
    if (nSeconds < 0) {
      nSeconds += 60;
      nMinutes -= 1;
    }
    dwFrom = MCI_MAKE_TMSF(static_cast<BYTE>(nTrack), 0, 0, 0);
    dwTo = MCI_MAKE_TMSF(static_cast<BYTE>(nTrack), static_cast<BYTE>(nMinutes), static_cast<BYTE>(nSeconds),
                         static_cast<BYTE>(nFrames));
  }

  MCI_PLAY_PARMS mciPlayParms = {};
  mciPlayParms.dwCallback = reinterpret_cast<DWORD_PTR>(m_hWnd);
  mciPlayParms.dwFrom = dwFrom;
  mciPlayParms.dwTo = dwTo;
  if ((dwReturn = mciSendCommandA(m_wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO,
                                  reinterpret_cast<DWORD_PTR>(&mciPlayParms))) != 0) {
    CloseDevice(m_wDeviceID, 0);
    return static_cast<int>(dwReturn);
  }

  // The device stays open until the play is stopped.
  m_bPlaying = 1;
  return 0;
}

int CPlayerDlg::StopPlay() {
  // While the program holds an instance, this open fails and m_wDeviceID still names it.
  MCIDEVICEID wDeviceID = 0;
  if (OpenDevice(&wDeviceID) == 0) m_wDeviceID = wDeviceID;
  mciSendStringA("STOP cdaudio wait", NULL, 0, NULL);
  MCIERROR dwReturn = mciSendCommandA(m_wDeviceID, MCI_CLOSE, MCI_WAIT, 0);
  m_bPlaying = 0;
  // Whatever play was held has ended now, so every notification still queued belongs to
  // an ended play; left in the queue, it would arrive after a following PlayTrack and be
  // taken for the end of the new track.
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
  }
  return static_cast<int>(dwReturn);
}

int CPlayerDlg::OpenDoor() {
  StopPlay();

  MCIDEVICEID wDeviceID = 0;
  MCIERROR dwReturn = OpenDevice(&wDeviceID);
  if (dwReturn) return static_cast<int>(dwReturn);
  m_wDeviceID = wDeviceID;

  MCI_SET_PARMS mciSetParms = {};
  if (mciSendCommandA(m_wDeviceID, MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&mciSetParms))) {
    MessageBox("No audio CD detected !", "Insert disk", MB_OK);
    CloseDevice(m_wDeviceID, 0);
    return 0;
  }

  // The instance is still held, so the scan empties the list and finds the device busy.
  ScanDisc();
  m_bDoorOpen = 1;
  return 0;
}

int CPlayerDlg::CloseDoor() {
  MCI_SET_PARMS mciSetParms = {};
  if (mciSendCommandA(m_wDeviceID, MCI_SET, MCI_SET_DOOR_CLOSED | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&mciSetParms))) {
    MessageBox("No audio CD detected !", "Insert disk", MB_OK);
    CloseDevice(m_wDeviceID, MCI_WAIT);
    return 0;
  }
  CloseDevice(m_wDeviceID, MCI_WAIT);
  m_bDoorOpen = 0;
  SetTimer(1, 4500, NULL);
  return 0;
}

void CPlayerDlg::OnEject() {
  if (m_bDoorOpen == 1) {
    CloseDoor();
  } else {
    SetWindowText("Rondisk");
    OpenDoor();
  }
}

void CPlayerDlg::OnTimer(UINT_PTR) {
  // The rescan after the door closed runs once.
  KillTimer(1);
  ScanDisc();
  LoadDiscInfo();
}
