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

}  // namespace rd::audio
