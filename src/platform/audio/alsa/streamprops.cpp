// The sound stream's name in the desktop's mixer.
#include "platform/audio/alsa/alsasink.h"
#include "platform/base/environment.h"

namespace rd::audio {
namespace {

struct Variable {
  const char* name;
  const char* ours;
  bool joins;  // a list the user's values join (after ours, so that theirs win); else one object
};

constexpr Variable kVariables[] = {
    {"PULSE_PROP", "application.icon_name='rondisk' media.role='music'", true},
    {"PULSE_PROP_OVERRIDE", "application.name='Rondisk'", true},
    {"PIPEWIRE_ALSA", "{ application.name = \"Rondisk\" application.icon-name = \"rondisk\" media.role = \"Music\" }",
     false},
};

}  // namespace

void nameStreams() {
  for (const Variable& v : kVariables) {
    std::optional<std::string> set = rd::foundValue(v.name);
    if (set && !v.joins) continue;  // the user's object is left as it is
    std::string value = v.ours;
    if (set && !set->empty()) value += " " + *set;
    rd::setForThisProcess(v.name, value);
  }
}

}  // namespace rd::audio
