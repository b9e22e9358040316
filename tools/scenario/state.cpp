/*
 * Flattens what can be seen of the program and its surroundings into an ordered list of key and
 * value strings. collect reads windows, menus, timer, drive, registry and ini file at the moment
 * of the call; valueOf looks one key up in such a list. Once the program has ended, mergeSnapshot
 * joins a list taken earlier with a fresh one. The order of the rows matters: it is the order of
 * output, and mergeSnapshot uses the timer row as the place to put rows back.
 */
#include "state.h"

#include <strings.h>

#include <filesystem>
#include <set>

#include "app/PlayerDlg.h"
#include "drivelines.h"
#include "ids.h"
#include "members.h"
#include "platform/kernel/paths.h"
#include "platform/profile/profile.h"
#include "platform/registry/store.h"
#include "platform/shell/tray.h"
#include "platform/user/view.h"

namespace scenario {
namespace {

using rd::user::view;

std::string yesNo(bool b) { return b ? "yes" : "no"; }

std::string rgb(COLORREF c) {
  return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// Empty for a handle without a window; text beyond 1023 characters is cut by the buffer.
std::string windowText(HWND h) {
  const rd::user::Window* w = view(h);
  if (!w) return "";
  char buffer[1024];
  int n = GetWindowTextA(h, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

std::string activeName() {
  auto top = rd::user::activeModal();
  if (!top) return "none";
  if (top->menu) return "menu";
  const rd::user::Window* w = view(top->window);
  return w && !w->name.empty() ? w->name : "none";
}

// An open menu that has a window still gives that window here, so the active row can say "menu"
// while the focus and ctl rows describe the window.
HWND activeWindow() {
  auto top = rd::user::activeModal();
  return top && top->window && view(top->window) ? top->window : nullptr;
}

// Ids in menu order with their marks, such as "101* - 102+": 101 grayed, a separator, 102 with a
// bitmap.
std::string menuLine(HMENU menu) {
  std::string out;
  for (const auto& item : rd::user::menuItems(menu)) {
    std::string one = item.separator ? "-" : std::to_string(item.id);
    if (item.grayed) one += "*";
    if (item.bitmap) one += "+";
    out += (out.empty() ? "" : " ") + one;
  }
  return out;
}

// The key itself always gets a row, "none" without a menu; the texts follow under KEY.ID,
// separators left out.
void addMenu(State& s, const std::string& key, HMENU menu) {
  s.emplace_back(key, menu ? menuLine(menu) : "none");
  if (!menu) return;
  for (const auto& item : rd::user::menuItems(menu))
    if (!item.separator) s.emplace_back(key + "." + std::to_string(item.id), item.text);
}

// Strings end at the first NUL, or at the end of the data if there is none. A DWORD is stored
// lowest byte first, so the loop starts from the last byte: 2c 01 00 00 gives 300. Other types,
// and a DWORD that is not 4 bytes long, come out as bytes, such as "hex:01,ff".
std::string regText(const rd::registry::ValueEntry& v) {
  if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
    std::string t(v.data.begin(), v.data.end());
    return t.substr(0, t.find('\0'));
  }
  if (v.type == REG_DWORD && v.data.size() == 4) {
    DWORD d = 0;
    for (int i = 3; i >= 0; --i) d = (d << 8) | v.data[static_cast<size_t>(i)];
    return std::to_string(d);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : v.data) out += std::string(out.empty() ? "" : ",") + hex[b >> 4] + hex[b & 15];
  return "hex:" + out;
}

void addCatalogue(State& s) {
  auto file = rd::paths::toLinux(std::string(rd::paths::kWindowsDirName) + "\\cdplayer.ini");
  if (!file) return;
  for (const auto& section : rd::profile::readAll(*file))
    for (const auto& [key, value] : section.entries) s.emplace_back("ini." + section.name + "." + key, value);
}

}  // namespace

std::string printable(const std::string& value) { return value.empty() ? "\"\"" : value; }

// While the program is not running, player is null and the window rows still appear with their
// fallback values, so the fixed keys are always there; the m., ctl., menu item, registry and ini
// rows depend on what exists.
State collect(const Context& c) {
  State s;
  const rd::user::Window* player = c.running ? view(c.player) : nullptr;
  s.emplace_back("running", yesNo(c.running));
  s.emplace_back("active", activeName());
  s.emplace_back("caption", player ? windowText(c.player) : "");
  s.emplace_back("visible", yesNo(player && player->visible()));
  s.emplace_back("minimized", yesNo(player && player->minimized));
  s.emplace_back("topmost", yesNo(player && player->topmost));
  s.emplace_back("enabled", yesNo(player && player->enabled()));

  HWND active = activeWindow();
  HWND focus = GetFocus();
  // Focus counts only on a descendant of the active window; on the window itself, or elsewhere, it
  // is "none".
  s.emplace_back("focus", focus && active && IsChild(active, focus) ? nameOfControl(GetDlgCtrlID(focus)) : "none");
  std::string dropped = "none";
  if (const rd::user::Window* a = view(active))
    for (HWND child : a->children)
      if (rd::user::comboDropped(child)) dropped = nameOfControl(GetDlgCtrlID(child));
  s.emplace_back("dropped", dropped);

  HWND list = player ? GetDlgItem(c.player, IDC_TRACKLIST) : nullptr;
  std::string lines;
  int sel = -1, top = 0;
  if (view(list)) {
    for (const auto& line : rd::user::lines(list)) lines += (lines.empty() ? "" : "|") + line;
    sel = rd::user::selectedLine(list);
    top = rd::user::topLine(list);
  }
  s.emplace_back("list", lines);
  s.emplace_back("list.sel", std::to_string(sel));
  s.emplace_back("list.top", std::to_string(top));
  HWND display = player ? GetDlgItem(c.player, IDC_DISPLAY) : nullptr;
  s.emplace_back("display", windowText(display));
  s.emplace_back("display.color", display ? rgb(rd::user::controlColors(display).text) : "none");
  // One digit per button in the order normal, single, program: "010" means single is checked.
  std::string mode;
  for (int id : {IDC_MODE_NORMAL, IDC_MODE_SINGLE, IDC_MODE_PROGRAM})
    mode += player ? std::to_string(IsDlgButtonChecked(c.player, id)) : "0";
  s.emplace_back("mode", mode);
  s.emplace_back("repeat", player ? std::to_string(IsDlgButtonChecked(c.player, IDC_REPEAT)) : "0");
  s.emplace_back("drive", c.drive ? describeDrive(*c.drive) : "none");

  std::string tray = "none";
  for (const auto& icon : rd::shell::trayIcons())
    if (icon.window == c.player) tray = icon.tip;
  s.emplace_back("tray", tray);
  auto timer = player ? rd::user::timerRemaining(c.player, 1) : std::nullopt;
  s.emplace_back("timer", timer ? std::to_string(*timer) : "none");

  if (player && c.dialog)
    for (const auto& [name, value] : describeMembers(*c.dialog)) s.emplace_back("m." + name, value);

  if (const rd::user::Window* a = view(active)) {
    for (HWND child : a->children) {
      const rd::user::Window* w = view(child);
      // These ids do not single out a control, so a key made from them would be ambiguous.
      if (!w || w->id == IDC_STATIC || w->id == 0) continue;
      s.emplace_back("ctl." + nameOfControl(w->id), rd::user::shownValue(child));
    }
  }

  addMenu(s, "sysmenu", player ? rd::user::systemMenuView(c.player) : nullptr);
  addMenu(s, "traymenu", player && c.dialog ? c.dialog->m_menuTray.GetSafeHmenu() : nullptr);

  for (const auto& key : rd::registry::keys()) s.emplace_back("regkey." + key, "yes");
  // The key's unnamed default value appears as "@", giving reg.KEY\@.
  for (const auto& v : rd::registry::values())
    s.emplace_back("reg." + v.key + "\\" + (v.name.empty() ? "@" : v.name), regText(v));
  addCatalogue(s);
  return s;
}

// Rows fall into three groups. Window keys keep their live place but take the snapshot's value, or
// the live one if the snapshot lacks the key. Member and menu rows come from the snapshot alone,
// since without a player collect has no members and reports the menus as "none". The rest stays
// live. A new window key in collect has to be added to one of the two tests, or it shows its
// fallback after the end.
State mergeSnapshot(const State& live, const State& snapshot) {
  auto fromWindow = [](const std::string& k) {
    static const std::set<std::string> keys = {"caption", "visible", "minimized", "topmost", "enabled", "list",
                                               "list.sel", "list.top", "display", "display.color", "mode", "repeat", "timer"};
    return keys.count(k) > 0;
  };
  auto kept = [](const std::string& k) {
    return k.rfind("m.", 0) == 0 || k.rfind("sysmenu", 0) == 0 || k.rfind("traymenu", 0) == 0;
  };
  State out;
  for (const auto& [k, v] : live) {
    std::string value = v;
    if (fromWindow(k))
      for (const auto& [sk, sv] : snapshot)
        if (sk == k) value = sv;
    if (kept(k)) continue;
    out.emplace_back(k, value);
    // The kept rows go in as one block in snapshot order. Without a timer row in the live list
    // they would be lost; collect always adds one.
    if (k == "timer")
      for (const auto& entry : snapshot)
        if (kept(entry.first)) out.push_back(entry);
  }
  return out;
}

// Registry keys are matched without regard to case, as the Windows registry treats its names;
// other keys must match exactly. The first matching row wins. The dot in "reg." keeps regkey rows
// out of that prefix, so a missing key gives "no" and a missing value "absent".
std::string valueOf(const State& state, const std::string& key) {
  bool registryKey = key.rfind("regkey.", 0) == 0 || key.rfind("reg.", 0) == 0;
  for (const auto& [k, v] : state)
    if (registryKey ? strcasecmp(k.c_str(), key.c_str()) == 0 : k == key) return v;
  if (key.rfind("regkey.", 0) == 0) return "no";
  if (key.rfind("reg.", 0) == 0 || key.rfind("ini.", 0) == 0) return "absent";
  return "none";
}

}  // namespace scenario
