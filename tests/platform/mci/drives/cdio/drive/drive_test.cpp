// The libcdio drive on a CD drive, /dev/sr0, that the emulator in this process stands in
// for: libcdio's Linux driver reads its table of contents, cdparanoia its sectors, and the
// drive answers as a pressed disc in a real drive would.
#include <sys/stat.h>

#include <algorithm>

#include "fixture.h"
#include "platform/base/environment.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/choice/choose.h"
#include "support/emulateddrive.h"

namespace {

using rd::mci::Frame;
using rd::mci::PlayEnd;

// Every settings line these tests hand to the emulator starts with a device path, and its log is
// searched by that path, so the drive under test and the emulator must be given the same one.
constexpr const char* kDevice = "/dev/sr0";
// Tracks of 4, 3 and 5 seconds: track 1 at 150, two seconds into the disc.
const cdiotest::DiscLayout kDisc{{{300}, {225}, {375}}};

// Fixture for the emulated drive: the settings in drives decide what the device shows, image keeps
// the sheet and sectors the results are compared with, and the inherited pump delivers end reports
// and holds the clock. A test that changes one setting passes the disc line again along with it.
class DriveTest : public CdioTest {
 public:
  // The base runs first because the image is written into its directory, and the image comes
  // before the settings because they name its sheet. The assertion ends a test at once when the
  // emulator is missing, before a drive is opened.
  void SetUp() override {
    CdioTest::SetUp();
    image = cdiotest::writeImage(dir.path(), "disc", kDisc);
    drives.set({std::string(kDevice) + " disc " + image.sheet.string()});
    ASSERT_TRUE(EmulatedDrives::emulated(kDevice)) << "the emulated drive is not in this process";
  }

  // A failed open is recorded with its error but still returns null, so each caller asserts the
  // pointer before using it. The sound goes to the WAV file at wav(), which is what the tests
  // compare with the image.
  std::shared_ptr<rd::mci::CdioDrive> openDrive() {
    std::string error;
    auto drive = rd::mci::CdioDrive::open(kDevice, wavOptions(wav()), error);
    EXPECT_TRUE(drive) << error;
    return drive;
  }

  // Plays [from, to) to its end; the report it ended with.
  PlayEnd playToEnd(rd::mci::CdioDrive& drive, const std::shared_ptr<rd::mci::CdioDrive>& owner, Frame from, Frame to) {
    // Reports pile up in pump.ends, so one left from an earlier play would satisfy the wait below
    // before this play had ended.
    pump.ends.clear();
    EXPECT_EQ(drive.play(from, to, pump.recorder(owner)), 0u);
    EXPECT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    // When the wait gave up without a report, Failed is returned instead of reading the back of an
    // empty vector.
    return pump.ends.empty() ? PlayEnd::Failed : pump.ends.back();
  }

  // Lets the drive look at its disc again (it looks at most once a second).
  void later() { pump.clock()->set(pump.clock()->now() + 1000); }

  EmulatedDrives drives;
  cdiotest::Image image;
};

}  // namespace

TEST_F(DriveTest, ReadsTheDiscAsItsImage) {
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  EXPECT_FALSE(drive->isImage());
  EXPECT_EQ(drive->product(), "RONDISK EMULATED CD-ROM");
  auto toc = drive->tableOfContents();
  // The same image opened directly as an image is the reference: the starts and the lead-out read
  // through the device must agree with it frame for frame.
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

  // The identity is first asked with the image as the current drive and then with the device, so
  // the two strings can differ only if the two routes read the disc differently.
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
  // The starts follow from the track lengths: 150 + 300 = 450, + 225 = 675, + 375 = 1050. The last
  // is the lead-out, so starts[t + 1] is the exclusive end of every track, the third included.
  for (int t = 0; t < 3; ++t) {
    drive->stop();
    EXPECT_EQ(playToEnd(*drive, drive, starts[t], starts[t + 1]), PlayEnd::Reached) << "track " << t + 1;
  }
  drive->stop();
  // All three plays land in one WAV file: 900 sectors of 2352 bytes, 2,116,800 bytes in all. A
  // gap, a repeated sector or a file begun anew at a track boundary would make the comparison
  // fail.
  EXPECT_TRUE(cdiotest::wavData(wav()) == image.bytes(150, 1050));
  auto reads = drives.requests(kDevice, "mmc READ_CD");
  EXPECT_FALSE(reads.empty()) << "cdparanoia read the sectors with READ CD";
}

TEST_F(DriveTest, TheDoorMovesTheTray) {
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  // The mark limits the searches below to requests made from here on, so whatever opening the
  // drive asked for is not counted.
  std::size_t mark = drives.mark();
  EXPECT_EQ(drive->openDoor(), 0u);
  EXPECT_EQ(drives.requests(kDevice, "tray eject", mark).size(), 1u) << "the drive was asked to eject";
  EXPECT_TRUE(drive->doorOpen());
  EXPECT_FALSE(drive->mediaPresent());
  EXPECT_EQ(drive->closeDoor(), 0u);
  EXPECT_EQ(drives.requests(kDevice, "tray close", mark).size(), 1u);
  EXPECT_TRUE(drive->mediaPresent()) << "the disc behind the closed door is read at once";
  EXPECT_EQ(drive->tableOfContents()->count(), 3);
}

TEST_F(DriveTest, SeesTheTrayAndTheDiscMovedByHand) {
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  auto other = cdiotest::writeImage(dir.path(), "other", {{{600}, {300}}});
  std::string device = kDevice;
  drives.set({device + " disc " + image.sheet.string(), device + " tray open"});
  EXPECT_FALSE(drive->mediaPresent()) << "the media change is seen at the next look";
  EXPECT_FALSE(drive->doorOpen()) << "the program's door knows nothing of it";
  drives.set({device + " disc " + image.sheet.string(), device + " tray closed"});
  // Without moving the clock a second on, the drive could answer from its previous look and miss
  // the closed tray. The later disc changes need the same step.
  later();
  EXPECT_TRUE(drive->mediaPresent());
  drives.set({device + " disc " + other.sheet.string(), device + " tray closed"});
  later();
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  // The count is what tells the discs apart: 150 + 600 + 300 gives the second disc a lead-out of
  // 1050, the same as the first one's, so a stale table would pass the lead-out check alone.
  EXPECT_EQ(toc->count(), 2) << "the other disc";
  EXPECT_EQ(toc->leadOut, 1050u);
  drives.set({device + " disc none"});
  later();
  EXPECT_FALSE(drive->mediaPresent());
}

TEST_F(DriveTest, ARefusedEjectLeavesTheDoorShut) {
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  drives.set({std::string(kDevice) + " disc " + image.sheet.string(), std::string(kDevice) + " lock on"});
  std::size_t mark = drives.mark();
  // A refusal has to show in three places: a nonzero result here, a door still counted as shut,
  // and the refused request in the emulator's log.
  EXPECT_NE(drive->openDoor(), 0u);
  EXPECT_FALSE(drive->doorOpen());
  EXPECT_FALSE(drives.requests(kDevice, "tray eject refused", mark).empty());
  EXPECT_TRUE(drive->mediaPresent()) << "the disc is still there";
}

TEST_F(DriveTest, ReadFaults) {
  // Each case adds its settings to the usual disc line and names the report that the play must end
  // with.
  struct Case {
    const char* name;
    std::vector<std::string> settings;  // after "/dev/sr0 "
    PlayEnd end;
  };
  const Case cases[] = {
      {"a scratch that a second try reads", {"bad 300 10 2"}, PlayEnd::Reached},
      {"slow reads", {"slow 5"}, PlayEnd::Reached},
      {"a scratch no try reads", {"bad 300 150 0"}, PlayEnd::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines{std::string(kDevice) + " disc " + image.sheet.string()};
    for (const std::string& s : c.settings) lines.push_back(std::string(kDevice) + " " + s);
    drives.set(lines);
    // Every case records to the same path, so the file is removed first; otherwise sound from the
    // case before could be taken for this one's.
    auto out = dir / "faults.wav";
    std::filesystem::remove(out);
    std::string error;
    // The drive is opened after the settings are in place and anew for each case, so no state from
    // an earlier fault carries over.
    auto drive = rd::mci::CdioDrive::open(kDevice, wavOptions(out), error);
    ASSERT_TRUE(drive) << error;
    EXPECT_EQ(playToEnd(*drive, drive, 150, 1050), c.end);
    EXPECT_FALSE(drive->playing());
    if (c.end == PlayEnd::Reached) {
      EXPECT_TRUE(cdiotest::wavData(out) == image.bytes(150, 1050)) << "every sample as on the disc";
    } else {
      auto played = cdiotest::wavData(out);
      EXPECT_LT(played.size(), image.bytes(150, 1050).size()) << "it ended in the scratch";
    }
    drives.set({});
  }
}

TEST_F(DriveTest, ADriveThatGoesAwayMidPlay) {
  // A minute: longer than cdparanoia reads ahead.
  auto minute = cdiotest::writeImage(dir.path(), "minute", {{{4500}}});
  drives.set({std::string(kDevice) + " disc " + minute.sheet.string()});
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  pump.ends.clear();
  ASSERT_EQ(drive->play(150, 4650, pump.recorder(drive)), 0u);
  // Frame 300 is two seconds into the track, with 58 seconds still to play, so the drive vanishes
  // while reads are still needed.
  ASSERT_TRUE(pump.until([&] { return drive->position() >= 300; }));
  drives.set({std::string(kDevice) + " disc " + minute.sheet.string(), std::string(kDevice) + " gone yes"});
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  // Comparing the whole vector also demands that the failure is reported exactly once.
  EXPECT_EQ(pump.ends, std::vector<PlayEnd>{PlayEnd::Failed});
  EXPECT_FALSE(drive->playing());
  later();
  EXPECT_FALSE(drive->mediaPresent()) << "the next scan finds no disc";
}

TEST_F(DriveTest, DataAndMixedModeDiscs) {
  auto data = cdiotest::writeImage(dir.path(), "data", {{{600, false}}});
  auto mixed = cdiotest::writeImage(dir.path(), "mixed", {{{300}, {225}, {450, false}}});
  std::string device = kDevice;

  drives.set({device + " disc " + data.sheet.string()});
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  rd::mci::setDrive(drive);
  EXPECT_EQ(send("status cdaudio media present wait"), "true");
  EXPECT_EQ(send("status cdaudio type track 1 wait"), "other") << "a disc the player does not offer";
  rd::mci::resetDevice();

  drives.set({device + " disc " + mixed.sheet.string()});
  drive = openDrive();
  ASSERT_TRUE(drive);
  auto toc = drive->tableOfContents();
  ASSERT_TRUE(toc);
  ASSERT_EQ(toc->count(), 3);
  EXPECT_TRUE(toc->tracks[0].audio && toc->tracks[1].audio);
  EXPECT_FALSE(toc->tracks[2].audio);
  // Taken after the table of contents was read, so the loop at the end sees just the reads made
  // for this play.
  std::size_t mark = drives.mark();
  // From the last audio sector into the data track: the data plays as silence, unread.
  EXPECT_EQ(playToEnd(*drive, drive, 674, 700), PlayEnd::Reached);
  auto played = cdiotest::wavData(wav());
  ASSERT_EQ(played.size(), 26u * 2352);
  // Track 3, the data, starts at 150 + 300 + 225 = 675. Of the 26 sectors from 674 to 699 the
  // first is therefore real audio, compared with the image, and the other 25 must be zeros.
  EXPECT_TRUE(std::equal(played.begin(), played.begin() + 2352, mixed.bytes(674, 675).begin()));
  EXPECT_TRUE(std::all_of(played.begin() + 2352, played.end(), [](std::uint8_t b) { return b == 0; }));
  // Read addresses count from 0 where frames count from 150, so the data begins at 675 - 150 =
  // 525. A read of address 524 with count 1 ends at 525 and passes; one sector more gives 526 and
  // fails.
  for (const std::string& read : drives.requests(kDevice, "mmc READ_CD", mark))
    EXPECT_LT(valueOf(read, "lba") + valueOf(read, "count"), 526) << read;
}

TEST_F(DriveTest, PlaysQuietlyAndGivesTheSpeedBack) {
  auto minute = cdiotest::writeImage(dir.path(), "minute", {{{2250}, {2250}}});
  drives.set({std::string(kDevice) + " disc " + minute.sheet.string()});
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  const std::string slow = std::string(kDevice) + " speed 4", fastest = std::string(kDevice) + " speed 48 fastest";
  // Both ways out of a play must give the speed back: the first round runs to the end report, the
  // second is stopped at frame 1500, 18 seconds in.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "a play to its end" : "a play stopped");
    std::size_t mark = drives.mark();
    pump.ends.clear();
    ASSERT_EQ(drive->play(150, 4650, pump.recorder(drive)), 0u);
    if (round == 0)
      ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    else
      ASSERT_TRUE(pump.until([&] { return drive->position() >= 1500; }));
    drive->stop();
    pump.runPosted();  // the report's handling is over, and no play followed

    // Slow before the first read, the fastest again after the last.
    std::vector<std::string> asked = drives.log(mark);
    std::vector<std::size_t> reads;
    std::string speed;  // the speed each read was made at
    // The log is walked in order, remembering the latest speed request. A read made before any
    // such request is compared with an empty string and fails too.
    for (std::size_t i = 0; i < asked.size(); ++i) {
      if (asked[i].find(" speed ") != std::string::npos) speed = asked[i];
      if (asked[i].find(" mmc READ_CD ") != std::string::npos) {
        reads.push_back(i);
        EXPECT_EQ(speed, slow) << asked[i];
      }
    }
    // With no reads logged, the checks inside the loop would have passed without testing anything.
    ASSERT_FALSE(reads.empty());
    // What remains in speed is the last request of the round. As every read had to be made at the
    // slow speed, finding the fastest here also shows that it was asked for after the last read.
    EXPECT_EQ(speed, fastest) << "after the play";
    // The sound comes in reads of a second or more; cdparanoia's own reads at the edges of
    // what it verifies, and of single sectors to empty the drive's cache, are the rest.
    long sectors = 0, inSeconds = 0;
    for (std::size_t i : reads) {
      long count = valueOf(asked[i], "count");
      sectors += count;
      // 75 sectors are one second of sound.
      if (count >= 75) inSeconds += count;
    }
    // At least nine tenths of the sectors must come from the long reads, written without division
    // so nothing is rounded: of 1000 sectors, 900 pass and 899 do not.
    EXPECT_GE(inSeconds * 10, sectors * 9) << inSeconds << " of " << sectors << " sectors";
  }
  // The program quits while the drive plays.
  std::size_t mark = drives.mark();
  ASSERT_EQ(drive->play(150, 4650, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return drive->position() >= 300; }));
  // Gives up the test's hold on the drive in mid-play. The log is read straight afterwards without
  // running the pump, so the speed must already have been given back by then.
  drive.reset();
  auto speeds = drives.requests(kDevice, "speed", mark);
  ASSERT_FALSE(speeds.empty());
  EXPECT_EQ(speeds.back(), fastest);
}

// The program plays the next track while it handles the end report: the drive stays at its
// quiet speed across the boundary and is given its fastest once the chain ends.
TEST_F(DriveTest, AChainOfPlaysAsksForNoSpeedAtItsBoundary) {
  auto minute = cdiotest::writeImage(dir.path(), "minute", {{{2250}, {2250}}});
  drives.set({std::string(kDevice) + " disc " + minute.sheet.string()});
  auto drive = openDrive();
  ASSERT_TRUE(drive);
  std::size_t mark = drives.mark();
  // The first play reports to the lambda and not to the recorder, so pump.ends is filled by the
  // second play alone. The wait therefore lasts until the whole chain is over.
  bool next = false;
  ASSERT_EQ(drive->play(150, 2400,
                        [&](PlayEnd) {
                          drive->release();
                          EXPECT_EQ(drive->play(2400, 4650, pump.recorder(drive)), 0u);
                          next = true;
                        }),
            0u);
  ASSERT_TRUE(pump.until([&] { return next && !pump.ends.empty(); }));
  pump.runPosted();
  // The list must match exactly: giving the speed back at frame 2400 and lowering it again would
  // log four requests instead of two.
  EXPECT_EQ(drives.requests(kDevice, "speed", mark),
            (std::vector<std::string>{std::string(kDevice) + " speed 4", std::string(kDevice) + " speed 48 fastest"}));
}

TEST_F(DriveTest, ADriveClosedToTheUserSaysWhatToDo) {
  drives.set({std::string(kDevice) + " disc " + image.sheet.string(), std::string(kDevice) + " denied yes"});
  const std::string words = "No permission to read the CD drive /dev/sr0: is the user in the cdrom group? (Permission denied)";
  std::string error;
  EXPECT_FALSE(rd::mci::CdioDrive::open(kDevice, wavOptions(wav()), error));
  EXPECT_EQ(error, words);

  // The environment is shared by the whole process, so it is saved here and put back as soon as
  // the choice is made, before the results are checked.
  const rd::Environment saved = rd::environment();
  rd::Environment e = saved;
  // The refused drive makes the choice fall back to the demo disc, whose image is written to the
  // cache; this keeps it inside the test's directory.
  e.cacheHome = dir / "cache";
  e.audio = "null";  // the demo disc opens its sink at once
  e.drive = kDevice;
  rd::setEnvironment(e);
  rd::mci::DriveChoice choice = rd::mci::chooseDrive();
  rd::setEnvironment(saved);
  EXPECT_EQ(choice.problem.line(), words) << "the user's words first, the system's after";
  EXPECT_EQ(choice.problem.detail, "Permission denied");
  EXPECT_EQ(choice.description.rfind("the demo disc", 0), 0u) << choice.description;
}

TEST_F(DriveTest, WithoutRondiskDriveTheDriveWithAnAudioDiscIsChosen) {
  auto data = cdiotest::writeImage(dir.path(), "data", {{{600, false}}});
  const rd::Environment saved = rd::environment();
  rd::Environment e = saved;
  e.cacheHome = dir / "cache";
  e.audio = "null";
  // With no drive named, the choice has to search the devices itself.
  e.drive.clear();
  rd::setEnvironment(e);
  const std::string audio = "disc " + image.sheet.string();
  struct Case {
    const char* name;
    std::vector<std::string> drives;
    std::string chosen;  // empty: the demo disc
    std::string problem;
  };
  // An audio disc wins over the order of the drives; without one, the first drive that can be
  // opened is taken, even empty. A refused drive is reported only when no other can be used: in
  // the fourth case the empty second drive is chosen and the problem stays blank.
  const Case cases[] = {
      {"the second of two holds the disc", {"/dev/sr0 disc none", "/dev/sr1 " + audio}, "/dev/sr1", ""},
      {"the first holds data, the second audio", {"/dev/sr0 disc " + data.sheet.string(), "/dev/sr1 " + audio},
       "/dev/sr1", ""},
      {"both empty: the first", {"/dev/sr0 disc none", "/dev/sr1 disc none"}, "/dev/sr0", ""},
      {"the first is closed to the user", {"/dev/sr0 denied yes", "/dev/sr1 disc none"}, "/dev/sr1", ""},
      {"the only one is closed to the user", {"/dev/sr0 " + audio, "/dev/sr0 denied yes"}, "",
       "No permission to read the CD drive /dev/sr0: is the user in the cdrom group? (Permission denied)"},
      {"no drive at all", {}, "", "No CD drive found: playing the demo disc instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drives.set(c.drives);
    rd::mci::DriveChoice choice = rd::mci::chooseDrive();
    // The demo disc is played by a CdioDrive as well, so the cast must succeed in every case,
    // including those that find no usable device.
    auto drive = std::dynamic_pointer_cast<rd::mci::CdioDrive>(choice.drive);
    ASSERT_TRUE(drive);
    if (c.chosen.empty())
      EXPECT_EQ(choice.description.rfind("the demo disc", 0), 0u) << choice.description;
    else
      EXPECT_EQ(drive->path(), c.chosen);
    EXPECT_EQ(choice.problem.line(), c.problem);
  }
  rd::setEnvironment(saved);
}
