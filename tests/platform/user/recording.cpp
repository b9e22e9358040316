#include "recording.h"

#include <utility>

#include "platform/user/recorder.h"
#include "platform/user/view.h"

namespace rd::test {
namespace {

using rd::user::recorder::Entry;
using rd::user::recorder::Way;

const std::map<UINT, const char*> kShown = {
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {DM_GETDEFID, "DM_GETDEFID"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {EM_SETSEL, "EM_SETSEL"},
    {WM_COMMAND, "WM_COMMAND"},
};

const char* wayName(Way way) {
  switch (way) {
    case Way::Sent: return "sent";
    case Way::Posted: return "posted";
    case Way::DefWindow: return "default";
    case Way::DefDialog: return "dialog-default";
  }
  return "?";
}

std::string keyName(WPARAM key) {
  switch (key) {
    case VK_TAB: return "VK_TAB";
    case VK_RETURN: return "VK_RETURN";
    case VK_ESCAPE: return "VK_ESCAPE";
    case VK_DOWN: return "VK_DOWN";
    case VK_UP: return "VK_UP";
    case VK_SPACE: return "VK_SPACE";
    case VK_F4: return "VK_F4";
    default:
      if (key > ' ' && key < 0x7F) return std::string(1, static_cast<char>(key));  // a letter's key, a character
      return std::to_string(key);
  }
}

// A notification code by the kind of control that sent it.
std::string codeName(HWND control, WORD code) {
  char cls[32] = "";
  if (control) GetClassNameA(control, cls, sizeof cls);
  std::string kind = cls;
  if (kind == WC_LISTBOX) {
    switch (code) {
      case LBN_SELCHANGE: return "LBN_SELCHANGE";
      case LBN_DBLCLK: return "LBN_DBLCLK";
      case LBN_SETFOCUS: return "LBN_SETFOCUS";
      case LBN_KILLFOCUS: return "LBN_KILLFOCUS";
      default: break;
    }
  } else if (kind == WC_COMBOBOX) {
    switch (code) {
      case CBN_SELCHANGE: return "CBN_SELCHANGE";
      case CBN_SETFOCUS: return "CBN_SETFOCUS";
      case CBN_KILLFOCUS: return "CBN_KILLFOCUS";
      case CBN_DROPDOWN: return "CBN_DROPDOWN";
      case CBN_CLOSEUP: return "CBN_CLOSEUP";
      case CBN_SELENDOK: return "CBN_SELENDOK";
      case CBN_SELENDCANCEL: return "CBN_SELENDCANCEL";
      default: break;
    }
  } else if (kind == WC_EDIT) {
    switch (code) {
      case EN_SETFOCUS: return "EN_SETFOCUS";
      case EN_KILLFOCUS: return "EN_KILLFOCUS";
      case EN_CHANGE: return "EN_CHANGE";
      case EN_UPDATE: return "EN_UPDATE";
      default: break;
    }
  } else if (code == BN_CLICKED) {
    return "BN_CLICKED";  // a button's, or the dialog keyboard's for an id without a control
  }
  return std::to_string(code);
}

}  // namespace

Recording::Recording(std::map<HWND, std::string> names) : names_(std::move(names)) { rd::user::recorder::start(); }

Recording::~Recording() {
  if (running_) rd::user::recorder::stop();
}

std::vector<std::string> Recording::lines() {
  running_ = false;
  auto name = [this](HWND h) {
    if (!h) return std::string("none");
    auto it = names_.find(h);
    return it == names_.end() ? rd::user::windowName(h) : it->second;
  };
  std::vector<std::string> out;
  for (const Entry& e : rd::user::recorder::stop()) {
    auto shown = kShown.find(e.message);
    if (shown == kShown.end()) continue;
    std::string line = std::string(wayName(e.way)) + " " + name(e.hwnd) + " " + shown->second;
    switch (e.message) {
      case WM_COMMAND: {
        auto control = reinterpret_cast<HWND>(e.lParam);
        int id = LOWORD(e.wParam);
        std::string idName = control          ? name(control)
                             : id == IDOK     ? "IDOK"
                             : id == IDCANCEL ? "IDCANCEL"
                                              : std::to_string(id);
        line += " " + idName + " " + codeName(control, HIWORD(e.wParam));
        break;
      }
      case WM_PARENTNOTIFY:
        line += LOWORD(e.wParam) == WM_LBUTTONDOWN ? " WM_LBUTTONDOWN" : " " + std::to_string(LOWORD(e.wParam));
        break;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: line += " " + name(reinterpret_cast<HWND>(e.wParam)); break;
      case WM_CAPTURECHANGED: line += " " + name(reinterpret_cast<HWND>(e.lParam)); break;
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CHAR:
      case WM_GETDLGCODE: line += " " + keyName(e.wParam); break;
      case WM_ACTIVATE: line += e.wParam ? " active" : " inactive"; break;
      default: break;
    }
    out.push_back(line);
  }
  return out;
}

POINT middleOf(HWND window) {
  const rd::user::Window* w = rd::user::view(window);
  return POINT{w->client.cx / 2, w->client.cy / 2};
}

POINT lineOf(HWND list, int line) {
  int height = rd::user::lineHeight(list);
  return POINT{4, (line - rd::user::topLine(list)) * height + height / 2};
}

POINT boxOf(HWND combo) { return POINT{4, rd::user::comboBoxHeight(combo) / 2}; }

POINT entryOf(HWND combo, int entry) {
  int height = rd::user::lineHeight(combo);
  return POINT{4, rd::user::comboBoxHeight(combo) + (entry - rd::user::topLine(combo)) * height + height / 2};
}

}  // namespace rd::test
