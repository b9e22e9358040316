/*
 * Turns a sink choice given as text into a setting, then opens the sink that setting selects.
 * Parsing touches no device, so a malformed text fails before anything is opened. Sound server and
 * ALSA sinks come back wrapped in a GatheringSink, WAV and null sinks bare.
 */
#include "platform/audio/choice/choose.h"

#include <filesystem>

#include "platform/audio/alsa/alsasink.h"
#include "platform/audio/gatheringsink.h"
#include "platform/audio/null/nullsink.h"
#include "platform/audio/pulse/pulsesink.h"
#include "platform/audio/wav/wavsink.h"
#include "platform/base/environment.h"

namespace rd::audio {
namespace {

// A sound server runs where one is named or its socket is in the runtime directory; only
// then is libpulse loaded.
bool serverRuns() {
  const Environment& env = environment();
  if (!env.pulseServer.empty()) return true;
  // With an error code passed, a path that cannot be examined counts as no server instead of
  // throwing.
  std::error_code ec;
  return !env.runtimeDir.empty() && std::filesystem::exists(std::filesystem::path(env.runtimeDir) / "pulse" / "native", ec);
}

// A stream that buffers takes its samples in large writes (see gatheringsink.h).
std::unique_ptr<Sink> gathering(std::unique_ptr<Sink> sink) {
  // A failed open passes through as nullptr, so the caller still sees the failure and
  // GatheringSink never wraps nothing.
  return sink ? std::make_unique<GatheringSink>(std::move(sink)) : nullptr;
}

}  // namespace

std::optional<SinkSetting> parseSinkSetting(std::string_view text, std::string& error) {
  SinkSetting setting;
  if (text.empty()) return setting;
  if (text == "alsa") {
    setting.kind = SinkSetting::Kind::Alsa;
    return setting;
  }
  if (text == "pulse") {
    setting.kind = SinkSetting::Kind::Pulse;
    setting.target.clear();
    return setting;
  }
  if (text == "null") {
    setting.kind = SinkSetting::Kind::Null;
    setting.target.clear();
    return setting;
  }
  // Only the first colon splits, so "alsa:hw:0,0" gives the kind "alsa" and the target "hw:0,0".
  // "alsa:" has an empty target and "null:x" a kind that takes none, so both end in the error
  // below.
  auto colon = text.find(':');
  std::string_view kind = text.substr(0, colon);
  std::string_view rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (colon != std::string_view::npos && !rest.empty() && (kind == "alsa" || kind == "pulse" || kind == "wav")) {
    setting.kind = kind == "alsa" ? SinkSetting::Kind::Alsa : kind == "pulse" ? SinkSetting::Kind::Pulse : SinkSetting::Kind::Wav;
    setting.target = std::string(rest);
    return setting;
  }
  error = "RONDISK_AUDIO=" + std::string(text) + " is none of pulse, pulse:SERVER, alsa, alsa:DEVICE, wav:FILE, null";
  return std::nullopt;
}

std::unique_ptr<Sink> openSink(const SinkSetting& setting, std::string& error) {
  switch (setting.kind) {
    case SinkSetting::Kind::Null:
      return std::make_unique<NullSink>();
    case SinkSetting::Kind::Wav:
      return WavSink::create(setting.target, error);
    case SinkSetting::Kind::Pulse:
      return gathering(openPulseSink(setting.target, error));
    case SinkSetting::Kind::ServerElseAlsa:
      if (serverRuns()) {
        // Kept apart from `error`: a server that fails to open here is not a failure yet, since
        // ALSA is tried next with the setting's target.
        std::string why;
        if (auto sink = openPulseSink("", why)) return gathering(std::move(sink));
      }
      break;
    case SinkSetting::Kind::Alsa:
      break;
  }
  return gathering(openAlsaSink(setting.target, error));
}

std::unique_ptr<Sink> openSink(std::string_view text, std::string& error) {
  auto setting = parseSinkSetting(text, error);
  if (!setting) return nullptr;
  return openSink(*setting, error);
}

}  // namespace rd::audio
