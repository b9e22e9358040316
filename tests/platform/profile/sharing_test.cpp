// A catalogue that two processes write at once (two players, or a player and a tool): no
// write that reported success is lost.
#include <string>

#include "platform/api/kernel.h"
#include "platform/profile/profile.h"
#include "support/twoprocesses.h"
#include "windows_dir.h"

namespace {

using ProfileSharing = WindowsDirTest;

TEST_F(ProfileSharing, TwoProcessesWritingAtOnceLoseNoWrite) {
  constexpr int kKeys = 300;
  put("cdplayer.ini", "[shared]\r\ntitle=Blue Train\r\n");
  bool allReported = rdtest::inTwoProcesses([](int writer) {
    std::string section = "writer" + std::to_string(writer);
    for (int i = 0; i < kKeys; ++i) {
      std::string key = "key" + std::to_string(i);
      // Each write a burst of its own, put on the disk at once, as each OK of a player is.
      if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), "v", "cdplayer.ini") ||
          !WritePrivateProfileStringA(nullptr, nullptr, nullptr, "cdplayer.ini"))
        return false;
    }
    return true;
  });
  EXPECT_TRUE(allReported) << "a write failed";

  std::size_t keys[2] = {0, 0};
  for (const auto& section : rd::profile::readAll(path("cdplayer.ini"))) {
    if (section.name == "shared") {
      EXPECT_EQ(section.entries.size(), 1u);
    }
    for (int writer : {0, 1})
      if (section.name == "writer" + std::to_string(writer)) keys[writer] = section.entries.size();
  }
  EXPECT_EQ(keys[0], static_cast<std::size_t>(kKeys));
  EXPECT_EQ(keys[1], static_cast<std::size_t>(kKeys));
}

}  // namespace
