#include "platform/audio/alsa/streamprops.h"

#include <cstdlib>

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

StreamProperties::StreamProperties() {
  for (int i = 0; i < 3; ++i) {
    const Variable& v = kVariables[i];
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
      setenv(kVariables[i].name, before_[i]->c_str(), 1);
    else
      unsetenv(kVariables[i].name);
  }
}

}  // namespace rd::audio
