// A build without ALSA: the sound card is not there to open.
#include "platform/audio/alsa/alsasink.h"

namespace rd::audio {

std::unique_ptr<Sink> openAlsaSink(const std::string& device, std::string& error) {
  error = "cannot open the ALSA device \"" + device + "\": this build has no ALSA support";
  return nullptr;
}

bool alsaBuiltIn() { return false; }

void nameStreams() {}

}  // namespace rd::audio
