// The sound server itself (PulseAudio, or PipeWire's pulse server) through libpulse, where
// one runs: a stream with a buffer of its own size that wakes the writer and the server
// twice a second, its exact latency, and its name for the mixer without the environment.
// libpulse is loaded when the sink opens, on the thread that opens it, so that a process
// that plays through ALSA, or not at all, never maps it and the codecs it pulls in.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/sink.h"

namespace rd::audio {

// nullptr, with `error`, when libpulse is not there or no server answers. `server` is
// libpulse's own choice when empty (PULSE_SERVER, the user's runtime directory).
std::unique_ptr<Sink> openPulseSink(const std::string& server, std::string& error);

}  // namespace rd::audio
