// Which sink plays: RONDISK_AUDIO is `pulse` (the sound server, PulseAudio or PipeWire's
// pulse server; `pulse:SERVER` names one), `alsa` (`alsa:DEVICE` names another PCM),
// `wav:PATH` or `null`; unset or empty, it is the sound server where one runs, else ALSA's
// default device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/sink.h"

namespace rd::audio {

struct SinkSetting {
  enum class Kind { ServerElseAlsa, Alsa, Pulse, Wav, Null };
  Kind kind = Kind::ServerElseAlsa;
  std::string target = "default";  // the ALSA device, the server (empty: libpulse's own), or the WAV file's path
};

// RONDISK_AUDIO's value; nullopt, with `error`, for a text that is none of the forms.
std::optional<SinkSetting> parseSinkSetting(std::string_view text, std::string& error);

// nullptr, with `error`, when the sink cannot be opened.
std::unique_ptr<Sink> openSink(const SinkSetting& setting, std::string& error);
// The sink of RONDISK_AUDIO's value, opened.
std::unique_ptr<Sink> openSink(std::string_view text, std::string& error);

}  // namespace rd::audio
