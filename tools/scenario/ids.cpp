/*
 * Translates between ids and the names scenario files use for them, both ways from one table.
 * idByName searches all entries and then tries to read a number, while nameOfControl looks only at
 * entries marked as controls, so a command with the same number is not shown in a control's place.
 */
#include "ids.h"

#include <cstdlib>

#include "platform/winapi.h"
#include "res/resource.h"

namespace scenario {
namespace {

struct Name {
  const char* name;
  int id;
  bool control;  // used to name controls in the state
};

// `#x` takes the argument's spelling before it is expanded, so CONTROL(IDOK) holds the text "IDOK"
// beside the value of IDOK.
#define CONTROL(x) {#x, x, true}
#define COMMAND(x) {#x, x, false}

const Name kNames[] = {
    CONTROL(IDOK), CONTROL(IDCANCEL), CONTROL(IDC_INFO), CONTROL(IDC_OFF), CONTROL(IDC_TRACKLIST),
    CONTROL(IDC_DISPLAY), CONTROL(IDC_PLAY), CONTROL(IDC_STOP), CONTROL(IDC_PREV), CONTROL(IDC_NEXT),
    CONTROL(IDC_CLEAR), CONTROL(IDC_MODE_NORMAL), CONTROL(IDC_MODE_SINGLE), CONTROL(IDC_MODE_PROGRAM),
    CONTROL(IDC_REPEAT), CONTROL(IDC_LOAD), CONTROL(IDC_ABOUT_HELP), CONTROL(IDC_EJECT), CONTROL(IDC_ARTIST),
    CONTROL(IDC_TITLE), CONTROL(IDC_VOLUME), CONTROL(IDC_DEFAULT_PLAYER), CONTROL(IDC_STAY_ON_TOP),
    CONTROL(IDC_GENRE), CONTROL(IDC_COLOR_YELLOW), CONTROL(IDC_COLOR_BLUE), CONTROL(IDC_COLOR_PINK),
    CONTROL(IDC_COLOR_GREEN), CONTROL(IDC_TRAY), CONTROL(IDC_SPLASH), CONTROL(IDC_SPLASH_PICTURE),
    CONTROL(IDC_AUTOPLAY), CONTROL(IDC_SETTINGS_PICTURE),
    COMMAND(IDYES), COMMAND(IDNO), COMMAND(IDM_ABOUTBOX), COMMAND(IDM_HELP), COMMAND(IDM_DISCINFO),
    COMMAND(IDM_OPTIONS), COMMAND(ID_TRAY_RESTORE), COMMAND(ID_TRAY_VOLUME), COMMAND(ID_TRAY_SETTINGS),
    COMMAND(ID_TRAY_DISCINFO), COMMAND(ID_TRAY_ABOUT), COMMAND(ID_TRAY_EXIT), COMMAND(SC_SIZE), COMMAND(SC_MOVE),
    COMMAND(SC_MINIMIZE), COMMAND(SC_MAXIMIZE), COMMAND(SC_CLOSE), COMMAND(SC_RESTORE), COMMAND(SC_KEYMENU),
    COMMAND(WM_LBUTTONUP), COMMAND(WM_LBUTTONDOWN), COMMAND(WM_LBUTTONDBLCLK), COMMAND(WM_RBUTTONUP),
    COMMAND(WM_RBUTTONDOWN), COMMAND(WM_MOUSEMOVE),
};

}  // namespace

std::optional<int> idByName(const std::string& name) {
  for (const auto& n : kNames)
    if (name == n.name) return n.id;
  // For an empty string strtol would stop at the terminator, pass the check below and give 0.
  if (name.empty()) return std::nullopt;
  char* end = nullptr;
  // With base 0 the prefix decides: 0x10 is 16 and 010 is 8. Anything left over, as in 12a,
  // refuses the word.
  long value = std::strtol(name.c_str(), &end, 0);
  if (*end) return std::nullopt;
  return static_cast<int>(value);
}

std::string nameOfControl(int id) {
  for (const auto& n : kNames)
    if (n.control && n.id == id) return n.name;
  return std::to_string(id);
}

}  // namespace scenario
