/*
 * Shows the fields of the player window as pairs of name and text. table() joins each member's
 * name to a getter that formats the member with a helper for its type. Handles are reduced to what
 * they hold or whether they are set, so the text does not depend on handle values. describeMembers
 * runs the getters on a dialog and isMemberName searches the same table, so a name it accepts also
 * has a value.
 */
#include "members.h"

#include <cstring>
#include <functional>
#include <sstream>

#include "app/PlayerDlg.h"
#include "ids.h"

namespace scenario {
namespace {

std::string text(const char* s) { return s; }
std::string number(long long v) { return std::to_string(v); }

// A CWnd with no window attached has a null handle and gives none, without asking for an id.
std::string control(const CWnd& w) { return w.m_hWnd ? nameOfControl(::GetDlgCtrlID(w.m_hWnd)) : "none"; }

// Gives none without a bitmap, a size such as 16x15 when its data can be read, and the bare word
// bitmap when it cannot.
std::string bitmap(const CBitmap& b) {
  if (!b.GetSafeHandle()) return "none";
  BITMAP info{};
  if (!b.GetBitmap(&info)) return "bitmap";
  return std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight);
}

std::string menu(const CMenu& m) {
  return m.GetSafeHmenu() ? std::to_string(::GetMenuItemCount(m.GetSafeHmenu())) + " items" : "none";
}

// The array's length is part of the parameter's type, so an array of another size does not
// compile. All 25 values are printed, whatever m_nProgramCount says.
std::string program(const int (&values)[25]) {
  std::string out;
  for (int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

// strnlen bounds the tip by its array, so it is read correctly even when it fills the array with
// no terminator.
std::string notifyIcon(const NOTIFYICONDATA& nid) {
  std::ostringstream out;
  out << "cbSize=" << nid.cbSize << " uID=" << nid.uID << " uFlags=" << nid.uFlags
      << " uCallbackMessage=" << nid.uCallbackMessage << " hIcon=" << (nid.hIcon ? "yes" : "none") << " szTip=\""
      << std::string(nid.szTip, strnlen(nid.szTip, sizeof nid.szTip)) << "\"";
  return out.str();
}

using Getter = std::function<std::string(const CPlayerDlg&)>;
// The key and the member read come from the same word, so the two cannot drift apart.
#define MEMBER(name, how) {#name, [](const CPlayerDlg& d) { return how(d.name); }}

// The table is built at the first call and kept. Its order is the order in which describeMembers
// lists the members.
const std::vector<std::pair<std::string, Getter>>& table() {
  static const std::vector<std::pair<std::string, Getter>> t = {
      MEMBER(m_btnPrev, control),        MEMBER(m_btnNext, control),        MEMBER(m_btnStop, control),
      MEMBER(m_btnPlay, control),        MEMBER(m_editDisplay, control),    MEMBER(m_listTracks, control),
      MEMBER(m_strSelTrack, text),       MEMBER(m_bRepeatBox, number),      MEMBER(m_strDisplay, text),
      MEMBER(m_wDeviceID, number),       MEMBER(m_bDiscLoaded, number),     MEMBER(m_nCurrentTrack, number),
      MEMBER(m_bDoorOpen, number),       MEMBER(m_nTrackCount, number),     MEMBER(m_bPlaying, number),
      MEMBER(m_bRepeat, number),         MEMBER(m_nPlayMode, number),       MEMBER(m_anProgram, program),
      MEMBER(m_nProgramCount, number),   MEMBER(m_nProgramPos, number),     MEMBER(m_szProgram, text),
      MEMBER(m_szDiscId, text),          MEMBER(m_szIniPath, text),         MEMBER(m_strArtist, text),
      MEMBER(m_strTitle, text),          MEMBER(m_strGenre, text),          MEMBER(m_bDiscInfo, number),
      MEMBER(m_bStayOnTop, number),      MEMBER(m_bmpMenuHelp, bitmap),     MEMBER(m_bmpMenuDiscInfo, bitmap),
      MEMBER(m_bmpMenuOptions, bitmap),  MEMBER(m_bmpMenuAbout, bitmap),    MEMBER(m_szColor, text),
      MEMBER(m_bInTray, number),         MEMBER(m_menuTray, menu),          MEMBER(m_nid, notifyIcon),
      MEMBER(m_bSplash, number),         MEMBER(m_bAutoPlay, number),       MEMBER(m_bDisplayWrite, number),
      MEMBER(m_bAlreadyRunning, number), MEMBER(m_bmpPlay, bitmap),         MEMBER(m_bmpStop, bitmap),
      MEMBER(m_bmpNext, bitmap),         MEMBER(m_bmpPrev, bitmap),
      {"m_hIcon", [](const CPlayerDlg& d) { return std::string(d.m_hIcon ? "icon" : "none"); }},
      {"m_brushDisplay", [](const CPlayerDlg& d) { return std::string(d.m_brushDisplay.GetSafeHandle() ? "brush" : "none"); }},
  };
  return t;
}

}  // namespace

Members describeMembers(const CPlayerDlg& dlg) {
  Members out;
  for (const auto& [name, get] : table()) out.emplace_back(name, get(dlg));
  return out;
}

bool isMemberName(const std::string& name) {
  for (const auto& entry : table())
    if (entry.first == name) return true;
  return false;
}

}  // namespace scenario
