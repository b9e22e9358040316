// The media controls' Volume: the sound server's stream's own, while it exists (a mixer's
// changes included), else 1.0; setting it sets the stream's, and is refused without one.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace rd::qt {

double playerVolume();

struct VolumeRefusal {
  QString error;  // the D-Bus error's name
  QString message;
};
// A double, clamped to 0.0–1.0; nullopt once the stream took it.
std::optional<VolumeRefusal> setPlayerVolume(const QVariant& value);

}  // namespace rd::qt
