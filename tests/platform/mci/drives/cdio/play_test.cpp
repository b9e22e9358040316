// Plays of generated images into a WAV file: exactly the samples of [from, to), paced on
// the clock, one end report on the UI thread; stops and superseding plays end at once,
// without a report.
#include <chrono>

#include "fixture.h"
#include "platform/mci/cdaudio.h"

namespace {

using rd::mci::Frame;
using rd::mci::PlayEnd;

// Tracks at 183, 484, 5084 and 5184; the lead-out at 5596.
const cdiotest::DiscLayout kDisc{{{301}, {4600}, {100}, {412}}, 33};

rd::Millis millisOf(Frame frames) { return (static_cast<rd::Millis>(frames) * 1000 + 74) / 75; }

}  // namespace

TEST_F(CdioTest, PlaysExactlyTheRangeAndReportsOnTheUiThread) {
  struct Range {
    const char* name;
    Frame from, to;
  };
  const Range ranges[] = {
      {"a whole track", 484, 5084},       {"a part of no whole chunk", 200, 213},
      {"across a track's start", 480, 490}, {"up to the lead-out", 5500, 5596},
      {"one frame", 5183, 5184},          {"the first frame of the disc", 183, 184},
  };
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.name);
    auto out = dir / (std::string("range-") + std::to_string(r.from) + ".wav");
    auto drive = open(image, wavOptions(out));
    ASSERT_TRUE(drive);
    pump.ends.clear();
    rd::Millis started = pump.clock()->now();
    ASSERT_EQ(drive->play(r.from, r.to, pump.recorder(drive)), 0u);
    EXPECT_TRUE(drive->playing());
    ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    EXPECT_EQ(pump.ends, std::vector<PlayEnd>{PlayEnd::Reached});
    EXPECT_TRUE(pump.allOnUiThread);
    EXPECT_FALSE(drive->playing());
    EXPECT_EQ(drive->position(), r.to);
    // The end comes when the last sample has been heard, on the clock.
    EXPECT_EQ(pump.clock()->now() - started, millisOf(r.to - r.from));
    EXPECT_TRUE(cdiotest::wavData(out) == image.bytes(r.from, r.to));
  }
}

TEST_F(CdioTest, StopEndsThePlayAtOnce) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  ASSERT_EQ(drive->play(484, 5084, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return drive->position() >= 784; }));
  auto before = std::chrono::steady_clock::now();
  drive->stop();
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, std::chrono::milliseconds(50));
  EXPECT_TRUE(pump.ends.empty());
  EXPECT_FALSE(drive->playing());
  Frame at = drive->position();
  EXPECT_GE(at, 784u);
  EXPECT_LT(at, 5084u);

  // Nothing more comes: no report, no sample, the head stays where it stopped.
  std::vector<std::uint8_t> played = cdiotest::wavData(wav());
  pump.clock()->stepTowards(pump.clock()->now() + 120000);
  pump.runPosted();
  EXPECT_TRUE(pump.ends.empty());
  EXPECT_EQ(drive->position(), at);
  EXPECT_EQ(cdiotest::wavData(wav()).size(), played.size());
  // What was played is the start of the range, whole sectors of it, up to the position.
  ASSERT_EQ(played.size() % 2352, 0u);
  Frame sectors = static_cast<Frame>(played.size() / 2352);
  EXPECT_GE(484 + sectors, at);
  EXPECT_TRUE(played == image.bytes(484, 484 + sectors));
  drive->stop();  // nothing runs: nothing happens
  EXPECT_TRUE(pump.ends.empty());
}

TEST_F(CdioTest, NewPlaySupersedesTheRunningOne) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  ASSERT_EQ(drive->play(484, 5084, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return drive->position() >= 600; }));
  std::size_t firstPart = cdiotest::wavData(wav()).size();
  auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(drive->play(5184, 5300, pump.recorder(drive)), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
  EXPECT_TRUE(pump.ends.empty());
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  EXPECT_EQ(pump.ends, std::vector<PlayEnd>{PlayEnd::Reached});
  EXPECT_EQ(drive->position(), 5300u);

  std::vector<std::uint8_t> played = cdiotest::wavData(wav());
  ASSERT_GE(played.size(), firstPart);
  std::size_t firstSectors = (played.size() - (5300 - 5184) * 2352) / 2352;
  std::vector<std::uint8_t> expected = image.bytes(484, 484 + static_cast<Frame>(firstSectors));
  std::vector<std::uint8_t> second = image.bytes(5184, 5300);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_TRUE(played == expected);
}

TEST_F(CdioTest, OpeningTheDoorStopsThePlay) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  ASSERT_EQ(drive->play(484, 5084, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return drive->position() >= 500; }));
  EXPECT_EQ(drive->openDoor(), 0u);
  EXPECT_TRUE(pump.ends.empty());
  EXPECT_FALSE(drive->playing());
}

TEST_F(CdioTest, DataTrackSectorsPlayAsSilence) {
  auto image = cdiotest::writeImage(dir.path(), "mixed", {{{300, false}, {225}}});
  auto drive = open(image);
  ASSERT_TRUE(drive);
  ASSERT_EQ(drive->play(440, 460, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  std::vector<std::uint8_t> played = cdiotest::wavData(wav());
  std::vector<std::uint8_t> expected(10 * 2352, 0);  // the last 10 sectors of the data track
  std::vector<std::uint8_t> audio = image.bytes(450, 460);
  expected.insert(expected.end(), audio.begin(), audio.end());
  EXPECT_TRUE(played == expected);
}

TEST_F(CdioTest, RangesOutsideTheDiscAreRefused) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  const std::pair<Frame, Frame> bad[] = {{150, 300}, {182, 190}, {300, 300}, {400, 300}, {5500, 5597}};
  for (auto [from, to] : bad) EXPECT_EQ(drive->play(from, to, pump.recorder(drive)), MCIERR_OUTOFRANGE) << from << " " << to;
  EXPECT_FALSE(drive->playing());
  EXPECT_TRUE(pump.ends.empty());
}

// The cdaudio device over the drive: a track played as the player plays it (TMSF, with a
// notification) holds exactly that track, and the notification says it was reached.
TEST_F(CdioTest, TrackPlayedThroughTheDeviceNotifiesSuccess) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  rd::mci::setDrive(drive);
  MCI_OPEN_PARMSA open{};
  open.lpstrDeviceType = "cdaudio";
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&open)), 0u);
  MCI_SET_PARMS set{};
  set.dwTimeFormat = MCI_FORMAT_TMSF;
  ASSERT_EQ(mciSendCommandA(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), 0u);
  MCI_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
  play.dwFrom = MCI_MAKE_TMSF(3, 0, 0, 0);
  play.dwTo = MCI_MAKE_TMSF(4, 0, 0, 0);
  ASSERT_EQ(mciSendCommandA(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)),
            0u);
  ASSERT_TRUE(pump.until([&] { return !postedMessages().empty(); }));
  ASSERT_EQ(postedMessages().size(), 1u);
  EXPECT_EQ(postedMessages()[0].hwnd, window);
  EXPECT_EQ(postedMessages()[0].msg, static_cast<UINT>(MM_MCINOTIFY));
  EXPECT_EQ(postedMessages()[0].wParam, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
  EXPECT_TRUE(cdiotest::wavData(wav()) == image.bytes(5084, 5184));
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, 0), 0u);
}

// A stop between a play's end and its report: the device posts the stop's notification,
// the head stays at the end, and the report that was on its way ends nothing, not even
// the next play.
TEST_F(CdioTest, ReportOfAPlayStoppedMeanwhileIsDropped) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  rd::mci::setDrive(drive);
  send("open cdaudio");
  const char* play = "play cdaudio from 0:06:34 to 0:06:46 notify";  // 484 to 496
  ASSERT_EQ(mciSendStringA(play, nullptr, 0, window), 0u);
  ASSERT_TRUE(pump.untilPosted());
  send("stop cdaudio");
  EXPECT_EQ(send("status cdaudio mode"), "stopped");
  EXPECT_EQ(send("status cdaudio position"), "00:06:46");

  ASSERT_EQ(mciSendStringA(play, nullptr, 0, window), 0u);
  pump.runPosted();  // the first play's report
  EXPECT_EQ(notifications(), std::vector<WPARAM>{MCI_NOTIFY_ABORTED});
  EXPECT_EQ(send("status cdaudio mode"), "playing");
  ASSERT_TRUE(pump.until([&] { return notifications().size() == 2; }));
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}));
  send("close cdaudio");
}

// The real clock: the play takes as long as its music, and a stop is still at once.
TEST_F(CdioTest, OnTheSystemClockPlaysInRealTime) {
  auto image = cdiotest::writeImage(dir.path(), "disc", kDisc);
  cdiotest::Pump realTime(false);
  auto drive = open(image);
  ASSERT_TRUE(drive);
  auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(drive->play(484, 522, realTime.recorder(drive)), 0u);  // 38 frames: 507 ms
  ASSERT_TRUE(realTime.until([&] { return !realTime.ends.empty(); }, std::chrono::seconds(5)));
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(realTime.ends, std::vector<PlayEnd>{PlayEnd::Reached});
  EXPECT_GE(took, std::chrono::milliseconds(506));
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  EXPECT_TRUE(cdiotest::wavData(wav()) == image.bytes(484, 522));

  ASSERT_EQ(drive->play(484, 5084, realTime.recorder(drive)), 0u);
  ASSERT_TRUE(realTime.until([&] { return drive->position() > 484; }, std::chrono::seconds(5)));
  before = std::chrono::steady_clock::now();
  drive->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
  EXPECT_EQ(realTime.ends, std::vector<PlayEnd>{PlayEnd::Reached});
}
