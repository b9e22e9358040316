// The stream's properties are set once for this process: the user's own stay and win, and
// the programs the player starts get what the user set, not ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/alsa/alsasink.h"
#include "platform/base/environment.h"

namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// NAME's value in what a started program gets.
std::optional<std::string> forPrograms(const std::string& name) {
  for (const std::string& e : rd::environmentForPrograms())
    if (e.compare(0, name.size() + 1, name + "=") == 0) return e.substr(name.size() + 1);
  return std::nullopt;
}

struct Case {
  const char* name;
  std::optional<std::string> pulse, pipewire;  // as the user set them
  std::string pulseOurs, overrideOurs, pipewireOurs;
};

TEST(StreamProperties, SetForThisProcessWithTheUsersKept) {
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
    rd::audio::nameStreams();
    rd::audio::nameStreams();  // joins the user's once, not ours again
    EXPECT_EQ(env("PULSE_PROP"), c.pulseOurs);
    EXPECT_EQ(env("PULSE_PROP_OVERRIDE"), c.overrideOurs);
    EXPECT_EQ(env("PIPEWIRE_ALSA"), c.pipewireOurs);
    EXPECT_EQ(forPrograms("PULSE_PROP"), c.pulse);
    EXPECT_EQ(forPrograms("PIPEWIRE_ALSA"), c.pipewire);
    EXPECT_EQ(forPrograms("PULSE_PROP_OVERRIDE"), std::nullopt);
  }
  unsetenv("PULSE_PROP");
  unsetenv("PULSE_PROP_OVERRIDE");
  unsetenv("PIPEWIRE_ALSA");
}

}  // namespace
