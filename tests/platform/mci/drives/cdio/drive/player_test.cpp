// The whole program with RONDISK_DRIVE=/dev/sr0, the emulated drive: it shows the disc's
// tracks, plays them one after the other into the WAV sink, opens and closes the tray with
// E and finds the disc again at the rescan; a drive whose door is locked says so.
#include <gtest/gtest.h>


#include "platform/api/user.h"
#include "platform/base/clock.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/cdio/cdiodrive.h"
#include "platform/mci/drives/choice/choose.h"
#include "platform/user/input.h"
#include "programrun.h"
#include "res/resource.h"
#include "support/imagegen.h"
#include "support/emulateddrive.h"

namespace {

using rd::mci::Frame;

constexpr const char* kDevice = "/dev/sr0";

int trackEntries(HWND player) { return static_cast<int>(SendMessageA(GetDlgItem(player, IDC_TRACKLIST), LB_GETCOUNT, 0, 0)); }

std::string textOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class PlayerOnDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.set(&rd::Environment::audio, "wav:" + wav.string());
    environment.set(&rd::Environment::drive, kDevice);
    auto owned = std::make_unique<rd::ManualClock>();
    clock = owned.get();
    rd::setClock(std::move(owned));
  }

  // The drive the process start would choose, under the cdaudio device.
  std::shared_ptr<rd::mci::CdioDrive> chooseDrive() {
    rd::mci::DriveChoice choice = rd::mci::chooseDrive();
    EXPECT_EQ(choice.problem.line(), "");
    auto drive = std::dynamic_pointer_cast<rd::mci::CdioDrive>(choice.drive);
    EXPECT_TRUE(drive && drive->path() == kDevice) << choice.description;
    rd::mci::setDrive(choice.drive);
    return drive;
  }

  cdiotest::TempDir dir;
  cdiotest::ProgramEnvironment environment{dir.path()};
  std::filesystem::path wav = dir / "out.wav";
  EmulatedDrives drives;
  rd::ManualClock* clock = nullptr;
};

}  // namespace

TEST_F(PlayerOnDrive, PlaysTheDiscAndMovesTheTray) {
  // Tracks of 4, 3 and 5 seconds; the last track plays to a second and a frame before its end.
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}, {375}}});
  const Frame lastEnd = 1050 - 76;
  drives.set({std::string(kDevice) + " disc " + image.sheet.string()});
  auto drive = chooseDrive();
  ASSERT_TRUE(drive);

  int phase = 0;
  std::size_t mark = 0;
  rd::Millis closedAt = 0;
  cdiotest::TestScreen screen(*clock, [&](HWND player) {
    switch (phase) {
      case 0:  // the chain of tracks 1 to 3 has ended
        if (drive->playing() || drive->position() < lastEnd) return false;
        EXPECT_EQ(trackEntries(player), 3);
        mark = drives.mark();
        EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_EJECT)));
        phase = 1;
        return true;
      case 1:
        EXPECT_EQ(drives.requests(kDevice, "tray eject", mark).size(), 1u) << "E opens the tray";
        EXPECT_EQ(trackEntries(player), 0);
        EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_EJECT)));
        closedAt = clock->now();
        phase = 2;
        return true;
      case 2:  // the rescan, 4500 ms after the tray closed
        if (trackEntries(player) == 0) return false;
        EXPECT_EQ(drives.requests(kDevice, "tray close", mark).size(), 1u) << "E again closes it";
        EXPECT_EQ(clock->now() - closedAt, 4500);
        EXPECT_EQ(trackEntries(player), 3);
        drives.set({std::string(kDevice) + " disc " + image.sheet.string(), std::string(kDevice) + " lock on"});
        EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_EJECT)));
        phase = 3;
        return true;
      case 3: {  // the refused eject's message box
        HWND box = GetActiveWindow();
        if (box == player) return false;
        EXPECT_EQ(textOf(box), "Insert disk");
        EXPECT_TRUE(rd::input::click(GetDlgItem(box, IDOK)));
        phase = 4;
        return true;
      }
      case 4:
        if (GetActiveWindow() != player) return false;
        EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_OFF)));
        phase = 5;
        return true;
      default:
        return false;
    }
  });
  cdiotest::runProgram(screen, "D:\\Track01.cda");
  rd::mci::setDrive(nullptr);
  EXPECT_FALSE(screen.stuck);
  EXPECT_EQ(phase, 5);
  EXPECT_TRUE(cdiotest::wavData(wav) == image.bytes(150, lastEnd)) << "tracks 1 to 3, sample for sample";
}

TEST_F(PlayerOnDrive, AnUnreadableTrackEndsItsPlayAndTheChainGoesOn) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {450}, {375}}});
  const Frame track2 = 450, track3 = 900, lastEnd = 1275 - 76;
  // A scratch in the middle of track 2 that no retry reads.
  drives.set({std::string(kDevice) + " disc " + image.sheet.string(), std::string(kDevice) + " bad 450 150 0"});
  auto drive = chooseDrive();
  ASSERT_TRUE(drive);
  bool off = false;
  cdiotest::TestScreen screen(*clock, [&](HWND player) {
    if (off || drive->playing() || drive->position() < lastEnd) return false;
    off = true;
    EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_OFF)));
    return true;
  });
  cdiotest::runProgram(screen, "D:\\Track01.cda");
  rd::mci::setDrive(nullptr);
  EXPECT_FALSE(screen.stuck);
  EXPECT_TRUE(off);
  std::vector<std::uint8_t> played = cdiotest::wavData(wav);
  std::vector<std::uint8_t> first = image.bytes(150, track2), third = image.bytes(track3, lastEnd);
  ASSERT_GT(played.size(), first.size() + third.size());
  ASSERT_LT(played.size(), image.bytes(150, lastEnd).size()) << "track 2 ended in the scratch";
  EXPECT_TRUE(std::equal(first.begin(), first.end(), played.begin())) << "track 1 whole";
  EXPECT_TRUE(std::equal(third.rbegin(), third.rend(), played.rbegin())) << "then track 3, to its end";
  std::size_t second = played.size() - first.size() - third.size();
  EXPECT_EQ(second % 2352, 0u);
  EXPECT_LE(second / 2352, 450u - 150u) << "track 2 up to its scratch";
}
