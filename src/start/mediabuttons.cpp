/*
 * Fills the media controls' table with the resource ids of the player's buttons, modes and track
 * list.
 */
#include "start/mediabuttons.h"

#include "res/resource.h"

namespace rd::start {

rd::qt::MediaButtons mediaButtons() {
  rd::qt::MediaButtons b;
  b.play = IDC_PLAY;
  b.stop = IDC_STOP;
  b.next = IDC_NEXT;
  b.previous = IDC_PREV;
  b.off = IDC_OFF;
  b.repeat = IDC_REPEAT;
  b.single = IDC_MODE_SINGLE;
  b.tracks = IDC_TRACKLIST;
  return b;
}

}  // namespace rd::start
