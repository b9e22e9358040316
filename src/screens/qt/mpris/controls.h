// The player's own controls, pressed for the desktop's media controls: the buttons of the
// player window (the bottom modal loop's window, once it runs), clicked as from outside
// (rd::input::remoteClick), so that the program's own handlers decide what happens.
#pragma once

namespace rd::qt {

struct MediaButtons;

// Until the media controls are made, and after, they press nothing.
void setMediaButtons(const MediaButtons& buttons);

// Each false when there is no player window yet or its window is disabled (a dialog runs).
bool clickPlay();
bool clickStop();
// Next and Previous stop the disc; while it plays they are followed by Play, as a user
// presses both to hear the next track.
bool clickNext();
bool clickPrevious();
bool clickOff();
bool clickRepeat();

// What the player's controls show: the Repeat box ticked, the Single radio checked, the
// track whose line the list selects (0: none).
bool repeatShown();
bool singleShown();
int trackShown();
// Shows the player (from the tray or minimised) and brings the window in front forward.
bool raisePlayer();

}  // namespace rd::qt
