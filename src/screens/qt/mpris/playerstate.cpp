/*
 * Takes one snapshot of the disc player for the media controls: readPlayerState copies the
 * device's state into a PlayerState and fills its metadata map, with length and position in
 * microseconds. The disc's identity goes through catalogueSection to give a section name, which
 * catalogueEntry looks up in the catalogue file. The entry last read stays in static variables, so
 * that repeated calls for the same disc need not read the file again.
 */
#include "screens/qt/mpris/playerstate.h"

#include <sys/stat.h>

#include <QDBusObjectPath>
#include <QStringList>
#include <cstdio>

#include "platform/kernel/paths.h"
#include "platform/mci/nowplaying.h"
#include "platform/winapi.h"
#include "screens/qt/ansi.h"

namespace rd::qt {
namespace {

constexpr const char* kCatalogue = "C:\\WINDOWS\\cdplayer.ini";

struct DiscEntry {
  QString title;
  QString artist;
};

// The entry as CD Info filed it; read again only when the file or the disc changed.
DiscEntry catalogueEntry(const QString& section) {
  static QString lastSection;
  static struct timespec lastTime {};
  static off_t lastSize = -1;
  static DiscEntry last;
  struct stat st {};
  auto file = rd::paths::toLinux(kCatalogue);
  if (!file || ::stat(file->c_str(), &st) != 0) return {};
  // Section, size and time to the nanosecond must all match. A section with no entry is kept too,
  // as empty strings, so an unknown disc is not looked up again at each call.
  if (section == lastSection && st.st_size == lastSize && st.st_mtim.tv_sec == lastTime.tv_sec &&
      st.st_mtim.tv_nsec == lastTime.tv_nsec)
    return last;
  auto read = [&](const char* key) {
    char value[256] = "";
    std::string name = section.toStdString();
    GetPrivateProfileStringA(name.c_str(), key, "", value, sizeof value, kCatalogue);
    return fromAnsi(value);
  };
  last = DiscEntry{read("title"), read("artist")};
  lastSection = section;
  lastSize = st.st_size;
  lastTime = st.st_mtim;
  return last;
}

// Multiplies before it divides, in 64 bits, so that parts of a second survive.
constexpr qlonglong microseconds(rd::mci::Frame frames) {
  return static_cast<qlonglong>(frames) * 1000000 / rd::mci::kFramesPerSecond;
}

}  // namespace

// Reading stops at the first character that is no digit: " 255x" gives "FF", and a text without
// digits gives "0". Values wrap at 32 bits, so "-1" becomes "FFFFFFFF".
QString catalogueSection(const std::string& identity) {
  const char* p = identity.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  unsigned value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<unsigned>(*p - '0');
  if (negative) value = 0u - value;
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return QString::fromLatin1(text);
}

PlayerState readPlayerState() {
  PlayerState state;
  rd::mci::NowPlaying now = rd::mci::nowPlaying();
  // Without a disc the status and the flags keep their defaults, and the NoTrack path stands as
  // the track id.
  if (!now.disc) {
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
  DiscEntry entry = catalogueEntry(catalogueSection(now.identity));
  if (!entry.title.isEmpty()) m.insert(QStringLiteral("xesam:album"), entry.title);
  if (!entry.artist.isEmpty()) m.insert(QStringLiteral("xesam:artist"), QStringList{entry.artist});
  return state;
}

}  // namespace rd::qt
