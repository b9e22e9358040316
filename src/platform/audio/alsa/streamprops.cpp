#include "platform/audio/alsa/streamprops.h"

#include <cstdlib>
#include <string>

#include "platform/audio/streamnames.h"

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

StreamProperties::StreamProperties() {
  for (int i = 0; i < 3; ++i) {
    const Variable& v = variables()[i];
    const char* set = std::getenv(v.name);
    if (set) before_[i] = set;
    if (set && !v.joins) continue;  // the user's object is left as it is
    std::string value = v.ours;
    if (set && *set) value += std::string(" ") + set;
    setenv(v.name, value.c_str(), 1);
  }
}

StreamProperties::~StreamProperties() {
  for (int i = 0; i < 3; ++i) {
    if (before_[i])
      setenv(variables()[i].name, before_[i]->c_str(), 1);
    else
      unsetenv(variables()[i].name);
  }
}

}  // namespace rd::audio
