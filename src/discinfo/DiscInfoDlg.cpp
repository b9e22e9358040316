/*
 * Lets the user edit a disc's artist, title and genre and stores them in the catalogue file.
 * EditDiscInfo copies the player's values, the section name and the file path into the dialog
 * before DoModal; OnInitDialog shows them and OnOK writes them to the file. The dialog hands no
 * text back: the player sees changes by reading the entry again, and cancelling leaves the file as
 * it was.
 */
#include "discinfo/DiscInfoDlg.h"

#include <cstdio>

#include "app/PlayerDlg.h"
#include "discinfo/Genres.h"

CDiscInfoDlg::CDiscInfoDlg(CWnd* pParent) : CDialog(CDiscInfoDlg::IDD, pParent), m_szDiscId(), m_szIniPath() {
  m_strArtist = "";
  m_strTitle = "";
  m_strGenre = "";
}

CDiscInfoDlg::~CDiscInfoDlg() = default;

void CDiscInfoDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_GENRE, m_comboGenre);
  DDX_Control(pDX, IDC_ARTIST, m_editArtist);
  DDX_Text(pDX, IDC_ARTIST, m_strArtist);
  DDX_Text(pDX, IDC_TITLE, m_strTitle);
  DDX_CBString(pDX, IDC_GENRE, m_strGenre);
  DDV_MaxChars(pDX, m_strGenre, 40);
}

BEGIN_MESSAGE_MAP(CDiscInfoDlg, CDialog)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CDiscInfoDlg::OnShowWindow(BOOL bShow, UINT nStatus) { CDialog::OnShowWindow(bShow, nStatus); }

BOOL CDiscInfoDlg::OnInitDialog() {
  // The base class runs the first data exchange, which attaches m_comboGenre and m_editArtist;
  // both are used below.
  CDialog::OnInitDialog();

  m_strArtist = m_strInitArtist;
  m_strTitle = m_strInitTitle;
  m_strGenre = m_strInitGenre;
  // The genre box is still empty here, so this push selects no genre.
  UpdateData(FALSE);

  for (int i = 0; i < g_nGenres; i++) m_comboGenre.AddString(g_aszGenres[i]);
  // The search starts at the top (-1), ignores case and accepts an entry that begins with the
  // text. A genre that begins no entry leaves the selection unchanged.
  m_comboGenre.SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strInitGenre)));

  m_editArtist.SetFocus();
  // FALSE keeps the focus set here; TRUE would let the dialog choose it.
  return FALSE;
}

void CDiscInfoDlg::OnOK() {
  // The typed text must reach the members before they are written.
  UpdateData(TRUE);

  // Each value goes through a 256-byte buffer, so a written value holds at most 255
  // characters.
  char szValue[256];
  snprintf(szValue, sizeof(szValue), "%s", static_cast<LPCTSTR>(m_strTitle));
  WritePrivateProfileStringA(m_szDiscId, "title", szValue, m_szIniPath);
  snprintf(szValue, sizeof(szValue), "%s", static_cast<LPCTSTR>(m_strArtist));
  WritePrivateProfileStringA(m_szDiscId, "artist", szValue, m_szIniPath);
  snprintf(szValue, sizeof(szValue), "%s", static_cast<LPCTSTR>(m_strGenre));
  WritePrivateProfileStringA(m_szDiscId, "Genre", szValue, m_szIniPath);

  CDialog::OnOK();
}

void CPlayerDlg::EditDiscInfo() {
  if (m_bDiscInfo != 1) return;

  CDiscInfoDlg dlg(NULL);
  dlg.m_strInitArtist = m_strArtist;
  dlg.m_strInitTitle = m_strTitle;
  dlg.m_strInitGenre = m_strGenre;
  lstrcpynA(dlg.m_szDiscId, m_szDiscId, sizeof(dlg.m_szDiscId));
  lstrcpynA(dlg.m_szIniPath, m_szIniPath, sizeof(dlg.m_szIniPath));
  dlg.DoModal();

  // Whatever the end, the entry is read again.
  LoadDiscInfo();
}
