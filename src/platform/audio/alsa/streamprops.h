// The sound stream's name in the desktop's mixer: "Rondisk" (streamnames.h), with the
// program's id, icon and the music role, instead of "ALSA plug-in" and PipeWire's node
// "ALSA Playback". The ALSA plugins of PulseAudio and PipeWire
// read them from the environment when the device opens (PULSE_PROP, and for the name,
// which the plugin sets itself, PULSE_PROP_OVERRIDE; PIPEWIRE_ALSA); they are set around
// that open only, so that no program the player starts inherits them.
#pragma once

#include <optional>
#include <string>

namespace rd::audio {

class StreamProperties {
 public:
  StreamProperties();  // sets them (what the user set stays, and wins)
  ~StreamProperties();  // puts back what was there
  StreamProperties(const StreamProperties&) = delete;
  StreamProperties& operator=(const StreamProperties&) = delete;

 private:
  std::optional<std::string> before_[3];
};

}  // namespace rd::audio
