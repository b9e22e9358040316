// Which sink plays: RONDISK_AUDIO is `alsa` (the default; `alsa:DEVICE` names another PCM),
// `wav:PATH` or `null`.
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

// nullopt, with `error`, for a text that is none of the forms.
std::optional<SinkSetting> parseSinkSetting(std::string_view text, std::string& error);
// RONDISK_AUDIO, or the ALSA default device when it is unset or empty.
std::optional<SinkSetting> sinkSettingFromEnvironment(std::string& error);

// nullptr, with `error`, when the sink cannot be opened.
std::unique_ptr<Sink> openSink(const SinkSetting& setting, std::string& error);
// RONDISK_AUDIO's sink, opened.
std::unique_ptr<Sink> openSinkFromEnvironment(std::string& error);

}  // namespace rd::audio
