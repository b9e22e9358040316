// The player as the desktop's media controls show it, read from the cdaudio device and the
// disc catalogue without a command to either: the playback status, the track, and the
// disc's title and artist as CD Info filed them.
#pragma once

#include <QString>
#include <QVariantMap>

namespace rd::qt {

struct PlayerState {
  QString status = QStringLiteral("Stopped");  // Playing or Stopped: a pause is a stop
  bool canPlay = false;
  bool canGoNext = false;
  bool canGoPrevious = false;
  bool canPause = false;
  QVariantMap metadata;
  qlonglong position = 0;  // microseconds into the track
};

PlayerState readPlayerState();

// The catalogue's name of a disc: its identity read as the player reads a number, in
// upper-case hexadecimal.
QString catalogueSection(const std::string& identity);

}  // namespace rd::qt
