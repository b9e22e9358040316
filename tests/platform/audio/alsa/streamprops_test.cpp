// The stream's properties are in the environment only while the sound device opens: the
// user's own stay and win, and everything is as it was afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/alsa/streamprops.h"

namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

struct Case {
  const char* name;
  std::optional<std::string> pulse, pipewire;          // as the user set them
  std::string pulseDuring, overrideDuring, pipewireDuring;
};

TEST(StreamProperties, SetForTheOpenOnlyWithTheUsersKept) {
  const std::string pipewire =
      "{ application.name = \"Rondisk\" application.id = \"rondisk\" application.icon-name = \"rondisk\" "
      "media.role = \"Music\" media.name = \"Rondisk\" node.name = \"Rondisk\" }";
  const std::string pulse = "application.id='rondisk' application.icon_name='rondisk' media.role='music'";
  const Case cases[] = {
      {"nothing set", std::nullopt, std::nullopt, pulse, "application.name='Rondisk'", pipewire},
      {"the user's own", "media.role='game'", "{ node.latency = 512/48000 }",
       pulse + " media.role='game'", "application.name='Rondisk'",
       "{ node.latency = 512/48000 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.pulse ? setenv("PULSE_PROP", c.pulse->c_str(), 1) : unsetenv("PULSE_PROP");
    c.pipewire ? setenv("PIPEWIRE_ALSA", c.pipewire->c_str(), 1) : unsetenv("PIPEWIRE_ALSA");
    unsetenv("PULSE_PROP_OVERRIDE");
    {
      rd::audio::StreamProperties named;
      EXPECT_EQ(env("PULSE_PROP"), c.pulseDuring);
      EXPECT_EQ(env("PULSE_PROP_OVERRIDE"), c.overrideDuring);
      EXPECT_EQ(env("PIPEWIRE_ALSA"), c.pipewireDuring);
    }
    EXPECT_EQ(env("PULSE_PROP"), c.pulse);
    EXPECT_EQ(env("PIPEWIRE_ALSA"), c.pipewire);
    EXPECT_EQ(env("PULSE_PROP_OVERRIDE"), std::nullopt);
  }
  unsetenv("PULSE_PROP");
  unsetenv("PIPEWIRE_ALSA");
}

}  // namespace
