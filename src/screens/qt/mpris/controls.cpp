/*
 * Turns a media command into a click on a child of the player window, found by its control id, and
 * reads the player's state back from the same controls. Window and control are looked up anew at
 * each call, so no handle is kept that could go stale.
 */
#include "screens/qt/mpris/controls.h"

#include "platform/mci/nowplaying.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "platform/winapi.h"
#include "screens/qt/mpris/mediacontrols.h"

namespace rd::qt {
namespace {

MediaButtons buttons;

HWND playerWindow() {
  // The front of the stack is the outermost loop; dialogs run over it come later.
  auto loops = rd::user::modalStack();
  if (loops.empty() || !loops.front().window) return nullptr;
  return rd::user::view(loops.front().window) ? loops.front().window : nullptr;
}

HWND control(int id) {
  // 0 is the default of each MediaButtons field, so an id that was not set finds nothing.
  if (id == 0) return nullptr;
  const rd::user::Window* player = rd::user::view(playerWindow());
  if (!player) return nullptr;
  for (HWND child : player->children)
    if (const rd::user::Window* w = rd::user::view(child); w && w->id == id) return child;
  return nullptr;
}

bool click(int id) {
  HWND button = control(id);
  return button && rd::input::remoteClick(button);
}

bool skip(int id) {
  // Read before the click, since the skip itself stops the disc and the answer would then be no.
  bool playing = rd::mci::nowPlaying().playing;
  if (!click(id)) return false;
  return !playing || click(buttons.play);
}

}  // namespace

void setMediaButtons(const MediaButtons& b) { buttons = b; }

bool clickPlay() { return click(buttons.play); }
bool clickStop() { return click(buttons.stop); }
bool clickNext() { return skip(buttons.next); }
bool clickPrevious() { return skip(buttons.previous); }
bool clickOff() { return click(buttons.off); }
bool clickRepeat() { return click(buttons.repeat); }

bool repeatShown() { return rd::user::buttonCheck(control(buttons.repeat)) == BST_CHECKED; }
bool singleShown() { return rd::user::buttonCheck(control(buttons.single)) == BST_CHECKED; }
int trackShown() { return rd::user::selectedLine(control(buttons.tracks)) + 1; }

bool raisePlayer() {
  HWND player = playerWindow();
  const rd::user::Window* w = rd::user::view(player);
  if (!w) return false;
  // Hidden in the tray or minimised: restored (and so activated) as the taskbar does.
  if (!w->visible() || w->minimized) return PostMessageA(player, WM_SYSCOMMAND, SC_RESTORE, 0) != FALSE;
  // With a dialog over the player, the dialog is what comes forward.
  auto top = rd::user::activeModal();
  return static_cast<bool>(rd::input::activate(top && top->window ? top->window : player));
}

}  // namespace rd::qt
