// What the desktop's mixer shows for the player's stream: its name, icon and role.
#pragma once

namespace rd::audio {

struct StreamProperty {
  const char* key;
  const char* value;
};

// As PulseAudio's property lists name them (PipeWire's pulse server takes the same).
inline constexpr StreamProperty kStreamProperties[] = {
    {"application.name", "Rondisk"}, {"application.id", "rondisk"}, {"application.icon_name", "rondisk"},
    {"media.name", "Rondisk"},       {"media.role", "music"},
};

}  // namespace rd::audio
