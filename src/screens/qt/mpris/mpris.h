// The player on the session bus as an MPRIS2 media player (org.mpris.MediaPlayer2.rondisk,
// /org/mpris/MediaPlayer2), so that media keys and the desktop's player controls work it.
// The bus name is claimed only by the first copy of the player; without a session bus the
// player runs on without it and without a word.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "screens/qt/mpris/mediacontrols.h"

namespace rd::qt {

class MprisObject;

class Mpris {
 public:
  explicit Mpris(DiscEntries entries);
  ~Mpris();
  Mpris(const Mpris&) = delete;
  Mpris& operator=(const Mpris&) = delete;

  // From the screen's wait: claims the bus name once this is the first copy, and tells
  // the bus what changed since the last announcement, at most every kLookMillis; a change
  // in between is told when that time is up.
  void update();

 private:
  static constexpr int kLookMillis = 200;
  void look();

  DiscEntries entries_;
  bool tried_ = false;
  std::unique_ptr<MprisObject> object_;
  QElapsedTimer sinceLook_;
  QTimer nextLook_;
};

}  // namespace rd::qt
