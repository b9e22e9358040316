// The libcdio drive on a CD drive, /dev/sr0, that the emulator in this process stands in
// for: libcdio's Linux driver reads its table of contents, cdparanoia its sectors, and the
// drive answers as a pressed disc in a real drive would.
#include <sys/stat.h>

#include <algorithm>

#include "fixture.h"
#include "platform/mci/cdaudio.h"
#include "support/emulateddrive.h"

namespace {

using rd::mci::Frame;
using rd::mci::PlayEnd;

constexpr const char* kDevice = "/dev/sr0";
// Tracks of 4, 3 and 5 seconds: track 1 at 150, two seconds into the disc.
const cdiotest::DiscLayout kDisc{{{300}, {225}, {375}}};

class DriveTest : public CdioTest {
 public:
  void SetUp() override {
    CdioTest::SetUp();
    image = cdiotest::writeImage(dir.path(), "disc", kDisc);
    drives.set({std::string(kDevice) + " disc " + image.sheet.string()});
    ASSERT_TRUE(EmulatedDrives::emulated(kDevice)) << "the emulated drive is not in this process";
  }

  std::shared_ptr<rd::mci::CdioDrive> openDrive() {
    std::string error;
    auto drive = rd::mci::CdioDrive::open(kDevice, wavOptions(wav()), error);
    EXPECT_TRUE(drive) << error;
    return drive;
  }

  // Plays [from, to) to its end; the report it ended with.
  PlayEnd playToEnd(rd::mci::CdioDrive& drive, const std::shared_ptr<rd::mci::CdioDrive>& owner, Frame from, Frame to) {
    pump.ends.clear();
    EXPECT_EQ(drive.play(from, to, pump.recorder(owner)), 0u);
    EXPECT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    return pump.ends.empty() ? PlayEnd::Failed : pump.ends.back();
  }

  // Lets the drive look at its disc again (it looks at most once a second).
  void later() { pump.clock()->set(pump.clock()->now() + 1000); }

  EmulatedDrives drives{dir.path()};
  cdiotest::Image image;
};

}  // namespace

TEST_F(DriveTest, ReadsTheDiscAsItsImage) {
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  EXPECT_FALSE(drive->isImage());
  EXPECT_EQ(drive->product(), "RONDISK EMULATED CD-ROM");
  auto toc = drive->tableOfContents();
  auto fromImage = open(image)->tableOfContents();
  ASSERT_TRUE(toc && fromImage);
  ASSERT_EQ(toc->count(), 3);
  EXPECT_EQ(toc->tracks[0].start, 150u) << "track 1 two seconds into the disc";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(toc->tracks[i].start, fromImage->tracks[i].start);
    EXPECT_TRUE(toc->tracks[i].audio);
  }
  EXPECT_EQ(toc->leadOut, fromImage->leadOut);
  // libcdio's Linux driver asked for it.
  EXPECT_EQ(drives.requests(kDevice, "ioctl CDROMREADTOCENTRY").size(), 4u) << "three tracks and the lead-out";

  rd::mci::setDrive(open(image));
  std::string identity = send("info cdaudio identity wait");
  rd::mci::setDrive(drive);
  EXPECT_EQ(send("info cdaudio identity wait"), identity);
  EXPECT_EQ(send("status cdaudio number of tracks wait"), "3");
  EXPECT_EQ(send("status cdaudio media present wait"), "true");
  rd::mci::resetDevice();
}

TEST_F(DriveTest, PlaysAChainOfTracksSampleForSample) {
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  // Track 1 to track 3's end, a play per track, as the player's chain plays them.
  const Frame starts[] = {150, 450, 675, 1050};
  for (int t = 0; t < 3; ++t) {
    drive->stop();
    EXPECT_EQ(playToEnd(*drive, drive, starts[t], starts[t + 1]), PlayEnd::Reached) << "track " << t + 1;
  }
  drive->stop();
  EXPECT_TRUE(cdiotest::wavData(wav()) == image.bytes(150, 1050));
  auto reads = drives.requests(kDevice, "mmc READ_CD");
  EXPECT_FALSE(reads.empty()) << "cdparanoia read the sectors with READ CD";
}
