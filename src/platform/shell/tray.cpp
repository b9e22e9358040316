/*
 * Keeps one list of tray icons for the process, each identified by its window and id together.
 * Shell_NotifyIconA adds, changes and deletes entries and tells the screen after each success.
 * trayIcons() hands out a copy of the list, and trayMouse() carries the mouse back to the program
 * that owns the icon.
 */
#include "platform/shell/tray.h"

#include <algorithm>
#include <cstring>

#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/base/trace.h"
#include "platform/user/screen.h"

namespace rd::shell {
namespace {

std::vector<TrayIcon>& icons() {
  static std::vector<TrayIcon> all;
  return all;
}

std::vector<TrayIcon>::iterator findIcon(HWND window, UINT id) {
  return std::find_if(icons().begin(), icons().end(), [&](const TrayIcon& t) { return t.window == window && t.id == id; });
}

std::string tipOf(const NOTIFYICONDATAA& data) {
  return std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip));
}

// Takes over just the fields flagged in uFlags, so a modify with NIF_TIP alone keeps the earlier
// icon and message, and an add leaves unflagged fields at their defaults.
void apply(TrayIcon& icon, const NOTIFYICONDATAA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = tipOf(data);
}

}  // namespace

std::vector<TrayIcon> trayIcons() {
  // Icons of vanished windows stay in the list until this call drops them.
  auto gone = std::remove_if(icons().begin(), icons().end(), [](const TrayIcon& t) { return !IsWindow(t.window); });
  icons().erase(gone, icons().end());
  return icons();
}

bool trayMouse(HWND window, UINT id, UINT mouseMessage) {
  auto it = findIcon(window, id);
  // A callback message of 0 means the program has not asked to hear about the mouse.
  if (it == icons().end() || !it->callbackMessage) return false;
  // Posted, not sent: true means the message was queued, not that the window has handled it.
  return PostMessageA(window, it->callbackMessage, id, static_cast<LPARAM>(mouseMessage)) != FALSE;
}

}  // namespace rd::shell

BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
  using namespace rd::shell;
  // The first form of the record, or this platform's full one.
  if (!data || (data->cbSize != NOTIFYICONDATAA_V1_SIZE && data->cbSize != sizeof(NOTIFYICONDATAA)) ||
      !IsWindow(data->hWnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto it = findIcon(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      // A second add of the same window and id fails and leaves the first entry as it was.
      if (it != icons().end()) return FALSE;
      TrayIcon icon;
      icon.window = data->hWnd;
      icon.id = data->uID;
      apply(icon, *data);
      icons().push_back(icon);
      if (rd::trace::enabled()) rd::trace::event("tray add " + rd::trace::quoted(icon.tip));
      break;
    }
    case NIM_MODIFY:
      if (it == icons().end()) return FALSE;
      apply(*it, *data);
      if (rd::trace::enabled()) rd::trace::event("tray modify " + rd::trace::quoted(it->tip));
      break;
    case NIM_DELETE:
      if (it == icons().end()) return FALSE;
      icons().erase(it);
      if (rd::trace::enabled()) rd::trace::event("tray delete");
      break;
    default:
      return FALSE;
  }
  rd::screen().trayChanged();
  return TRUE;
}
