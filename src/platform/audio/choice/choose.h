// Which sink plays: RONDISK_AUDIO is `alsa` (the default; `alsa:DEVICE` names another PCM),
// `wav:PATH` or `null`; unset or empty, it is the ALSA default device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/sink.h"

namespace rd::audio {

struct SinkSetting {
  enum class Kind { Alsa, Wav, Null };
  Kind kind = Kind::Alsa;
  std::string target = "default";  // the ALSA device, or the WAV file's path
};

// RONDISK_AUDIO's value; nullopt, with `error`, for a text that is none of the forms.
std::optional<SinkSetting> parseSinkSetting(std::string_view text, std::string& error);

// nullptr, with `error`, when the sink cannot be opened.
std::unique_ptr<Sink> openSink(const SinkSetting& setting, std::string& error);
// The sink of RONDISK_AUDIO's value, opened.
std::unique_ptr<Sink> openSink(std::string_view text, std::string& error);

}  // namespace rd::audio
