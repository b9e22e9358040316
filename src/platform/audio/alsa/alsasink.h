// The sound card through ALSA: a PCM device ("default", which PipeWire or PulseAudio serve on
// a desktop) playing S16_LE stereo at 44.1 kHz with little buffering, so that a stop is heard
// at once. Writes block at the pace of the sound.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/sink.h"

namespace rd::audio {

// nullptr, with `error` saying why, when the device cannot be opened as asked.
std::unique_ptr<Sink> openAlsaSink(const std::string& device, std::string& error);
// False in a build without ALSA, where every open fails.
bool alsaBuiltIn();

// The stream's name in the desktop's mixer: "Rondisk" (streamnames.h), with the program's
// id, icon and the music role, instead of "ALSA plug-in" and PipeWire's node "ALSA
// Playback". The ALSA plugins of PulseAudio and PipeWire read them from the environment as
// the device opens (PULSE_PROP, and for the name, which the plugin sets itself,
// PULSE_PROP_OVERRIDE; PIPEWIRE_ALSA), and the device opens on threads of its own: so they
// are set once, at the start before any thread, for this process only (what the user set
// stays, and wins).
void nameStreams();

}  // namespace rd::audio
