// The whole program over a disc image: started with a track file, as the shell starts it,
// it plays track 2 to its end into the WAV sink and, in Normal mode, goes on into track 3.
#include <gtest/gtest.h>

#include "platform/api/user.h"
#include "platform/base/clock.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/cdio/cdiodrive.h"
#include "platform/user/input.h"
#include "programrun.h"
#include "res/resource.h"
#include "support/imagegen.h"

TEST(ProgramOnImage, PlaysTrackTwoToItsEndThenTrackThree) {
  cdiotest::TempDir dir;
  cdiotest::ProgramEnvironment environment(dir.path());

  // Tracks of 3, 5, 4 and 3 seconds.
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{225}, {375}, {300}, {225}}});
  const rd::mci::Frame track2 = 375, track3 = 750, track4 = 1050;
  auto wav = dir / "out.wav";
  environment.set(&rd::Environment::audio, "wav:" + wav.string());
  std::string error;
  auto drive = rd::mci::CdioDrive::open(image.sheet.string(), {}, error);
  ASSERT_TRUE(drive) << error;

  auto owned = std::make_unique<rd::ManualClock>();
  rd::ManualClock& clock = *owned;
  rd::setClock(std::move(owned));
  bool clicked = false;
  cdiotest::TestScreen screen(clock, [&](HWND player) {
    // Two seconds into track 3, the user switches the player off.
    if (clicked || !drive->playing() || drive->position() < track3 + 150) return false;
    clicked = true;
    EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_OFF)));
    return true;
  });
  rd::mci::setDrive(drive);
  cdiotest::runProgram(screen, "D:\\Track02.cda");
  rd::mci::setDrive(nullptr);
  EXPECT_FALSE(screen.stuck);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(drive->playing());

  std::vector<std::uint8_t> played = cdiotest::wavData(wav);
  std::vector<std::uint8_t> second = image.bytes(track2, track3);
  ASSERT_GE(played.size(), second.size());
  EXPECT_TRUE(std::equal(second.begin(), second.end(), played.begin())) << "track 2, exactly, first";
  std::vector<std::uint8_t> rest(played.begin() + static_cast<std::ptrdiff_t>(second.size()), played.end());
  EXPECT_GE(rest.size(), 150u * 2352) << "then two seconds of track 3";
  EXPECT_LT(rest.size(), static_cast<std::size_t>(track4 - track3) * 2352) << "switched off before its end";
  std::vector<std::uint8_t> third = image.bytes(track3, track3 + static_cast<rd::mci::Frame>(rest.size() / 2352));
  EXPECT_EQ(rest.size() % 2352, 0u);
  EXPECT_TRUE(rest == third) << "and track 3 from its start";
}
