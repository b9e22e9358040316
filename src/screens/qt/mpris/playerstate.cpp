/*
 * Takes one snapshot of the player for the media controls. Volume and repeat are read first
 * because they hold without a disc; the playback data and the catalogue's texts follow. Without a
 * disc the reading ends early, and the struct's defaults stand for the rest.
 */
#include "screens/qt/mpris/playerstate.h"

#include <QDBusObjectPath>
#include <QStringList>

#include "platform/mci/nowplaying.h"
#include "screens/qt/ansi.h"
#include "screens/qt/mpris/controls.h"
#include "screens/qt/mpris/volume.h"

namespace rd::qt {
namespace {

// Widened before the multiplication: a signed 32-bit product would overflow from 2148 frames on.
// Dividing last keeps the fractions of a second.
constexpr qlonglong microseconds(rd::mci::Frame frames) {
  return static_cast<qlonglong>(frames) * 1000000 / rd::mci::kFramesPerSecond;
}

}  // namespace

PlayerState readPlayerState(const DiscEntries& entries) {
  PlayerState state;
  state.volume = playerVolume();
  if (repeatShown()) state.loopStatus = singleShown() ? QStringLiteral("Track") : QStringLiteral("Playlist");
  rd::mci::NowPlaying now = rd::mci::nowPlaying(trackShown());
  if (!now.disc) {
    // MPRIS's reserved path for no current track; the id has to travel as an object path, not a
    // string.
    state.metadata.insert(QStringLiteral("mpris:trackid"),
                          QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
    return state;
  }
  state.status = now.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
  state.canPlay = state.canGoNext = state.canGoPrevious = true;
  state.canPause = now.playing;
  state.position = microseconds(now.intoTrack);
  QVariantMap& m = state.metadata;
  m.insert(QStringLiteral("mpris:trackid"),
           QVariant::fromValue(QDBusObjectPath(QStringLiteral("/com/kelmora/rondisk/track/%1").arg(now.track))));
  m.insert(QStringLiteral("mpris:length"), microseconds(now.trackLength));
  m.insert(QStringLiteral("xesam:title"), QStringLiteral("Track %1").arg(now.track));
  m.insert(QStringLiteral("xesam:trackNumber"), now.track);
  // Without a lookup the empty entry leaves album and artist out.
  DiscEntry entry = entries ? entries(now.identity) : DiscEntry{};
  if (!entry.title.empty()) m.insert(QStringLiteral("xesam:album"), fromAnsi(entry.title));
  if (!entry.artist.empty()) m.insert(QStringLiteral("xesam:artist"), QStringList{fromAnsi(entry.artist)});
  return state;
}

}  // namespace rd::qt
