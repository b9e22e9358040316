/*
 * Builds one table that ties a window name and control id to a spoken name and description, and
 * gives the Play button a pressed state that is looked up through a callback.
 */
#include "start/accessiblenames.h"

#include "platform/mci/nowplaying.h"
#include "res/resource.h"

namespace rd::start {

rd::qt::AccessibleNames accessibleNames() {
  rd::qt::AccessibleNames names;
  names.texts = {
      {"player", IDC_TRACKLIST, "Tracks", "The disc's tracks: a double click adds one to the program"},
      {"player", IDC_DISPLAY, "Display", "The disc's genre"},
      {"player", IDC_PLAY, "Play", "Plays the current track, or the program"},
      {"player", IDC_STOP, "Stop", "Stops playing"},
      {"player", IDC_PREV, "Previous track", "Goes to the previous track and stops"},
      {"player", IDC_NEXT, "Next track", "Goes to the next track and stops"},
      {"player", IDC_CLEAR, "Clear the program", "Empties the program list"},
      {"player", IDC_INFO, "About Rondisk", "Shows the program's version and its help"},
      {"player", IDC_LOAD, "Load the disc again", "Reads the disc in the drive again"},
      {"player", IDC_EJECT, "Eject", "Opens the drive door, or closes it"},
      {"player", IDC_VOLUME, "Volume", "Starts the volume control"},
  };
  names.pressedWindow = "player";
  names.pressedId = IDC_PLAY;
  // A function rather than a value, so that each call asks for the playing state at that moment
  // instead of keeping the one from when the table was built. It captures nothing, so it can
  // outlive this call.
  names.pressed = [] { return rd::mci::nowPlaying().playing; };
  return names;
}

}  // namespace rd::start
