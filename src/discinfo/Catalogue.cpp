// The disc catalogue: reading a disc's entry of cdplayer.ini into the player.
#include "app/PlayerDlg.h"
#include "discinfo/DiscId.h"

// Returns 0 or the MCI error. On an error the earlier title, artist and caption stay, and
// m_bDiscInfo of 0 keeps EditDiscInfo from opening.
int CPlayerDlg::LoadDiscInfo() {
  char szIdentity[255] = "";
  MCIERROR dwReturn = mciSendStringA("info cdaudio identity wait", szIdentity, 255, NULL);
  if (dwReturn) {
    m_bDiscInfo = 0;
    return static_cast<int>(dwReturn);
  }

  FormatDiscId(szIdentity, m_szDiscId, sizeof(m_szDiscId));
  char szSection[255];
  lstrcpynA(szSection, m_szDiscId, sizeof(szSection));

  char szValue[255];
  // A disc without an entry gets "none" for title and artist and "Rock" for genre, so the caption
  // reads "none by none". That still counts as success, which lets EditDiscInfo create the entry.
  GetPrivateProfileStringA(szSection, "title", "none", szValue, 255, m_szIniPath);
  m_strTitle = szValue;
  GetPrivateProfileStringA(szSection, "artist", "none", szValue, 255, m_szIniPath);
  m_strArtist = szValue;
  GetPrivateProfileStringA(szSection, "Genre", "Rock", szValue, 255, m_szIniPath);
  m_strGenre = szValue;

  CString strCaption;
  strCaption.Format("%s by %s", static_cast<LPCTSTR>(m_strTitle), static_cast<LPCTSTR>(m_strArtist));
  SetWindowText(strCaption.Left(255));

  m_bDiscInfo = 1;
  // In Program mode the display keeps showing the program.
  if (m_nPlayMode != PLAYMODE_PROGRAM) m_strDisplay = m_strGenre;
  UpdateData(FALSE);

  if (m_bInTray == 1) {
    RemoveTrayIcon();
    AddTrayIcon();
  }
  return 0;
}
