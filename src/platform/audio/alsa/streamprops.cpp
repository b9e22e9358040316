// The sound stream's name in the desktop's mixer.
#include <string>

#include "platform/audio/alsa/alsasink.h"
#include "platform/audio/streamnames.h"
#include "platform/base/environment.h"

namespace rd::audio {
namespace {

using namespace streamnames;

struct Variable {
  const char* name;
  std::string ours;
  bool joins;  // a list the user's values join (after ours, so that theirs win); else one object
};

// PipeWire's plugin names its node and stream "ALSA Playback" unless told otherwise; the
// pulse plugin takes the application's properties only (its stream name is its own).
const Variable* variables() {
  static const Variable list[] = {
      {"PULSE_PROP",
       std::string("application.id='") + kApplicationId + "' application.icon_name='" + kIcon + "' media.role='" +
           kPulseRole + "'",
       true},
      {"PULSE_PROP_OVERRIDE", std::string("application.name='") + kApplication + "'", true},
      {"PIPEWIRE_ALSA",
       std::string("{ application.name = \"") + kApplication + "\" application.id = \"" + kApplicationId +
           "\" application.icon-name = \"" + kIcon + "\" media.role = \"" + kPipeWireRole + "\" media.name = \"" +
           kStream + "\" node.name = \"" + kStream + "\" }",
       false},
  };
  return list;
}

}  // namespace

void nameStreams() {
  for (int i = 0; i < 3; ++i) {
    const Variable& v = variables()[i];
    std::optional<std::string> set = rd::foundValue(v.name);
    if (set && !v.joins) continue;  // the user's object is left as it is
    std::string value = v.ours;
    if (set && !set->empty()) value += " " + *set;
    rd::setForThisProcess(v.name, value);
  }
}

}  // namespace rd::audio
