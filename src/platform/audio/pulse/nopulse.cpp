// A build without libpulse's headers: the sound server is reached through ALSA only.
#include "platform/audio/pulse/pulsesink.h"

namespace rd::audio {

std::unique_ptr<Sink> openPulseSink(const std::string&, std::string& error) {
  error = "this build plays to a sound server only through ALSA (built without libpulse)";
  return nullptr;
}

}  // namespace rd::audio
