#include "platform/audio/choice/choose.h"

#include "platform/audio/alsa/alsasink.h"
#include "platform/audio/null/nullsink.h"
#include "platform/audio/wav/wavsink.h"

namespace rd::audio {

std::optional<SinkSetting> parseSinkSetting(std::string_view text, std::string& error) {
  SinkSetting setting;
  if (text.empty() || text == "alsa") return setting;
  if (text == "null") {
    setting.kind = SinkSetting::Kind::Null;
    setting.target.clear();
    return setting;
  }
  auto colon = text.find(':');
  std::string_view kind = text.substr(0, colon);
  std::string_view rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (colon != std::string_view::npos && !rest.empty() && (kind == "alsa" || kind == "wav")) {
    setting.kind = kind == "alsa" ? SinkSetting::Kind::Alsa : SinkSetting::Kind::Wav;
    setting.target = std::string(rest);
    return setting;
  }
  error = "RONDISK_AUDIO=" + std::string(text) + " is none of alsa, wav:FILE, null";
  return std::nullopt;
}

std::unique_ptr<Sink> openSink(const SinkSetting& setting, std::string& error) {
  switch (setting.kind) {
    case SinkSetting::Kind::Null:
      return std::make_unique<NullSink>();
    case SinkSetting::Kind::Wav:
      return WavSink::create(setting.target, error);
    case SinkSetting::Kind::Alsa:
      break;
  }
  return openAlsaSink(setting.target, error);
}

std::unique_ptr<Sink> openSink(std::string_view text, std::string& error) {
  auto setting = parseSinkSetting(text, error);
  if (!setting) return nullptr;
  return openSink(*setting, error);
}

}  // namespace rd::audio
