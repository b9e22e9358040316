/*
 * Joins the media controls' volume to the sound server's stream and turns a refused setting into a
 * named D-Bus error.
 */
#include "screens/qt/mpris/volume.h"

#include <cmath>

#include "platform/audio/streamvolume.h"

namespace rd::qt {

double playerVolume() { return rd::audio::streamvolume::current().value_or(1.0); }

std::optional<VolumeRefusal> setPlayerVolume(const QVariant& value) {
  // An integer is refused, not converted; NaN has the right type but names no volume.
  if (value.metaType().id() != QMetaType::Double || std::isnan(value.toDouble()))
    return VolumeRefusal{QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                         QStringLiteral("the volume is a number (d)")};
  if (!rd::audio::streamvolume::set(value.toDouble()))
    return VolumeRefusal{QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                         QStringLiteral("no stream of the sound server plays: the volume is the mixer's")};
  return std::nullopt;
}

}  // namespace rd::qt
