// The player as the desktop's media controls show it, read from the cdaudio device without
// a command and from the disc's catalogue entry as the process start finds it: the
// playback status, the track (the one that plays, else the one the player shows), the
// Repeat box, the disc's title and artist as CD Info filed them, and the stream's volume.
#pragma once

#include <QString>
#include <QVariantMap>

#include "screens/qt/mpris/mediacontrols.h"

namespace rd::qt {

struct PlayerState {
  QString status = QStringLiteral("Stopped");  // Playing or Stopped: a pause is a stop
  bool canPlay = false;
  bool canGoNext = false;
  bool canGoPrevious = false;
  bool canPause = false;
  // The Repeat box: None, Playlist, or Track in Single mode.
  QString loopStatus = QStringLiteral("None");
  QVariantMap metadata;
  qlonglong position = 0;  // microseconds into the track
  double volume = 1.0;     // the stream's, where the sound server's sink plays
};

PlayerState readPlayerState(const DiscEntries& entries);

}  // namespace rd::qt
