// One sound stream across plays, over a sink that buffers as a sound card does: a play
// that follows at once continues the stream sample for sample, starting with what the one
// before read past its end; a play's end is reported when what is still to be heard is
// short, not when everything has been heard, earlier after a hand-over that nearly ran
// dry; a stop drops what a running play left in the sink, and the stop after a play's end
// leaves its last samples to be heard out.
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "fixture.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/cdio/endmargin.h"

namespace {

using rd::mci::Frame;
using rd::mci::PlayEnd;
using rd::mci::cdio::EndMargin;

constexpr std::int64_t kFramesPerSector = 588;
constexpr std::int64_t kFloor = EndMargin::framesOf(EndMargin::kFloorMillis);

// Takes samples like a sound card with a buffer that never empties by itself: a drain
// lasts until the test lets the buffer run out or the drain is cancelled. With a limit
// on writes, the next write waits, as a full buffer makes it wait, until it is cancelled.
// With `heardFrames` set, it tells what it still holds, and a rest lasts until the test
// moves `heardFrames` on.
class StreamSink final : public rd::audio::Sink {
 public:
  struct Record {
    std::vector<std::uint8_t> bytes;
    int discards = 0;
    int drainsCut = 0;     // drains that a following play cancelled
    int drainedOut = 0;    // drains that played everything and stopped the stream
    bool draining = false;
    int writesWhileDraining = 0;  // a play wrote while an earlier one still drained
    int writesLeft = -1;   // -1: no limit
    bool blocked = false;  // a write waits for room
    bool runOut = false;   // the buffer may empty now
    std::int64_t heardFrames = -1;  // -1: it tells nothing of what it holds
    int rests = 0;                  // waits for the buffer to go down
    int pokes = 0;                  // a rest ends when this moves too
  };

  StreamSink(Record& record, std::mutex& mutex, std::condition_variable& changed)
      : r_(record), mutex_(mutex), changed_(changed) {}
  std::string name() const override { return "stream"; }
  bool pacesItself() const override { return true; }

  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel, std::string&) override {
    std::unique_lock lock(mutex_);
    if (r_.writesLeft == 0) {
      r_.blocked = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return cancel.load(); });
      r_.blocked = false;
      return true;
    }
    if (r_.draining) ++r_.writesWhileDraining;
    if (r_.writesLeft > 0) --r_.writesLeft;
    r_.bytes.insert(r_.bytes.end(), data, data + size);
    return true;
  }
  void drain(const std::atomic<bool>& cancel) override {
    std::unique_lock lock(mutex_);
    r_.draining = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return cancel.load() || r_.runOut; });
    r_.draining = false;
    ++(cancel ? r_.drainsCut : r_.drainedOut);
    changed_.notify_all();
  }
  void discard() override {
    std::lock_guard lock(mutex_);
    ++r_.discards;
  }
  std::int64_t queuedFrames() override {
    std::lock_guard lock(mutex_);
    if (r_.heardFrames < 0) return 0;
    return static_cast<std::int64_t>(r_.bytes.size() / rd::audio::kBytesPerFrame) - r_.heardFrames;
  }
  void rest(int, const std::atomic<bool>& cancel) override {
    std::unique_lock lock(mutex_);
    ++r_.rests;
    changed_.notify_all();
    std::int64_t heard = r_.heardFrames;
    int pokes = r_.pokes;
    changed_.wait(lock, [&] { return cancel.load() || r_.heardFrames != heard || r_.pokes != pokes; });
  }
  void wake() override {
    std::lock_guard lock(mutex_);
    changed_.notify_all();
  }

 private:
  Record& r_;
  std::mutex& mutex_;
  std::condition_variable& changed_;
};

class StreamTest : public CdioTest {
 public:
  std::shared_ptr<rd::mci::CdioDrive> openStream() {
    rd::mci::CdioDriveOptions options;
    options.openSink = [this](std::string&) { return std::make_unique<StreamSink>(record, mutex, changed); };
    return open(image, options);
  }
  template <typename Holds>
  void waitFor(Holds holds) {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return holds(record); }));
  }
  StreamSink::Record snapshot() {
    std::lock_guard lock(mutex);
    return record;
  }
  void stopAfterThePlaysEnd(bool reportTaken);
  // Lets the sink sound up to `frames` and waits until the play has looked at it again.
  void hearUpTo(std::int64_t frames) {
    int rests = 0;
    {
      std::lock_guard lock(mutex);
      record.heardFrames = frames;
      rests = record.rests;
    }
    changed.notify_all();
    waitFor([&](const StreamSink::Record& r) { return r.rests > rests || r.draining; });
  }
  // A fresh drive that plays 484 to 577 (93 sectors) with all of it in the sink, which tells
  // what it still holds; nullptr after a failure.
  std::shared_ptr<rd::mci::CdioDrive> playAllBuffered() {
    record = {};
    record.heardFrames = 0;
    pump.ends.clear();
    auto drive = openStream();
    if (!drive || drive->play(484, 577, pump.recorder(drive)) != 0) {
      ADD_FAILURE() << "the play did not start";
      return nullptr;
    }
    waitFor([&](const StreamSink::Record& r) { return r.bytes.size() == 93 * kFramesPerSector * 4 && r.rests > 0; });
    return drive;
  }
  // Ends the sink's rest with nothing more heard, and waits until the play rests again.
  void poke() {
    int rests = 0;
    {
      std::lock_guard lock(mutex);
      ++record.pokes;
      rests = record.rests;
    }
    changed.notify_all();
    waitFor([&](const StreamSink::Record& r) { return r.rests > rests || r.draining; });
  }
  // The buffer of the last play runs out, with no play after it.
  void runOut() {
    {
      std::lock_guard lock(mutex);
      record.runOut = true;
    }
    changed.notify_all();
    waitFor([](const StreamSink::Record& r) { return r.drainedOut == 1; });
  }

  // Tracks at 183, 484, 5084 and 5184; the lead-out at 5596.
  cdiotest::Image image = cdiotest::writeImage(dir.path(), "disc", {{{301}, {4600}, {100}, {412}}, 33});
  StreamSink::Record record;
  std::mutex mutex;
  std::condition_variable changed;
};

}  // namespace

// Each play starts from the end report of the one before, as a chain of tracks does, with
// ranges that end inside a chunk and one shorter than a chunk.
TEST_F(StreamTest, PlaysThatFollowAtOnceContinueTheStream) {
  auto drive = openStream();
  ASSERT_TRUE(drive);
  const std::pair<Frame, Frame> plays[] = {{484, 500}, {500, 503}, {503, 540}, {540, 577}};
  std::size_t next = 1;
  std::vector<std::size_t> bytesAtReport;
  std::function<void(PlayEnd)> onEnd = [&](PlayEnd how) {
    EXPECT_EQ(how, PlayEnd::Reached);
    bytesAtReport.push_back(snapshot().bytes.size());
    drive->release();  // as the device does
    if (next < std::size(plays)) {
      auto [from, to] = plays[next++];
      ASSERT_EQ(drive->play(from, to, onEnd), 0u);
    }
  };
  ASSERT_EQ(drive->play(plays[0].first, plays[0].second, onEnd), 0u);
  ASSERT_TRUE(pump.until([&] { return bytesAtReport.size() == std::size(plays); }));

  StreamSink::Record r = snapshot();
  EXPECT_TRUE(r.bytes == image.bytes(484, 577)) << "exactly the frames named, nothing between the plays";
  EXPECT_EQ(r.discards, 0);
  EXPECT_EQ(r.drainedOut, 0) << "the stream never stopped between the plays";
  // Every report came once the play's last samples were in the sink, not after they were heard.
  for (std::size_t i = 0; i < std::size(plays); ++i)
    EXPECT_EQ(bytesAtReport[i], (plays[i].second - 484) * rd::audio::kBytesPerSector) << "play " << i;
  EXPECT_EQ(drive->position(), 577u);
  EXPECT_FALSE(drive->playing());

  runOut();  // no play follows: the stream drains and stops
  EXPECT_EQ(snapshot().discards, 0);
}

// The next track's play after a play's end first ends that end's drain: stopped, it
// leaves nothing draining that could close the stream under a later play.
TEST_F(StreamTest, StopOfAPlayThatFollowedAnEndLeavesNothingDraining) {
  auto drive = openStream();
  ASSERT_TRUE(drive);
  record.writesLeft = 4 + 3;  // the first play's four writes, then three of the second's
  bool followed = false;
  ASSERT_EQ(drive->play(484, 500, [&](PlayEnd) {
    drive->release();
    ASSERT_EQ(drive->play(500, 5084, pump.recorder(drive)), 0u);
    followed = true;
  }), 0u);
  ASSERT_TRUE(pump.until([&] { return followed; }));
  waitFor([](const StreamSink::Record& r) { return r.blocked; });
  drive->stop();

  StreamSink::Record r = snapshot();
  EXPECT_EQ(r.drainsCut, 1) << "the first play's drain ended when the second began";
  EXPECT_FALSE(r.draining);
  EXPECT_EQ(r.writesWhileDraining, 0);
  EXPECT_EQ(r.drainedOut, 0);
  EXPECT_EQ(r.discards, 1);
}

TEST_F(StreamTest, StopOfARunningPlayDropsWhatTheSinkHolds) {
  auto drive = openStream();
  ASSERT_TRUE(drive);
  record.writesLeft = 3;  // then the buffer is full
  ASSERT_EQ(drive->play(484, 5084, pump.recorder(drive)), 0u);
  waitFor([](const StreamSink::Record& r) { return r.blocked; });
  drive->stop();
  StreamSink::Record r = snapshot();
  EXPECT_FALSE(r.blocked) << "the stop woke the waiting write";
  EXPECT_EQ(r.discards, 1);
  EXPECT_EQ(r.drainedOut + r.drainsCut, 0);
  pump.runPosted();
  EXPECT_TRUE(pump.ends.empty());
  EXPECT_FALSE(drive->playing());
}

// The stop after a play's end, whether its report is still on the way or was taken (the
// STOP of the program's chain), leaves its last samples to be heard and the stream to
// drain, and posts nothing more.
void StreamTest::stopAfterThePlaysEnd(bool reportTaken) {
  auto drive = openStream();
  ASSERT_TRUE(drive);
  rd::mci::setDrive(drive);
  send("open cdaudio");
  ASSERT_EQ(mciSendStringA("play cdaudio from 0:06:34 to 0:06:46 notify", nullptr, 0, window), 0u);  // 484 to 496
  if (reportTaken)
    ASSERT_TRUE(pump.until([&] { return notifications().size() == 1; }));
  else
    ASSERT_TRUE(pump.untilPosted());
  send("stop cdaudio");
  send("close cdaudio");
  StreamSink::Record r = snapshot();
  EXPECT_EQ(r.discards, 0);
  EXPECT_TRUE(r.bytes == image.bytes(484, 496));
  EXPECT_EQ(r.drainsCut, 0) << "the samples handed over are still being heard";
  pump.runPosted();
  runOut();
  pump.runPosted();
  EXPECT_EQ(notifications(), std::vector<WPARAM>{reportTaken ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_ABORTED});
}

TEST_F(StreamTest, StopAfterTheReportLeavesThePlaysLastSamples) { stopAfterThePlaysEnd(true); }
TEST_F(StreamTest, StopBeforeTheReportLeavesThePlaysLastSamples) { stopAfterThePlaysEnd(false); }

// A play of 93 sectors, all of it in the buffer at once: its end is reported only when what
// the sink still holds is down to the margin's floor, so that the display moves with the
// sound and the next play still has time to continue the stream. A stop before that drops
// the buffer.
TEST_F(StreamTest, TheEndIsReportedWhenWhatIsLeftToHearIsShort) {
  constexpr std::int64_t kFrames = 93 * kFramesPerSector, kEnd = kFloor;
  for (bool stopFirst : {false, true}) {
    SCOPED_TRACE(stopFirst ? "stopped before its end" : "played out");
    auto drive = playAllBuffered();
    ASSERT_TRUE(drive);
    for (std::int64_t heard : {std::int64_t{1}, kFrames / 2, kFrames - kEnd - 1}) {
      hearUpTo(heard);
      pump.runPosted();
      EXPECT_TRUE(pump.ends.empty()) << (kFrames - heard) << " frames still to be heard";
      EXPECT_TRUE(drive->playing());
    }
    EXPECT_EQ(drive->position(), 484u + (kFrames - kEnd - 1) / kFramesPerSector) << "what has been heard";
    if (stopFirst) {
      drive->stop();
      pump.runPosted();
      EXPECT_TRUE(pump.ends.empty());
      EXPECT_EQ(snapshot().discards, 1) << "the stop dropped the buffer";
      continue;
    }
    hearUpTo(kFrames - kEnd);
    ASSERT_TRUE(pump.until([&] { return pump.ends.size() == 1; }));
    EXPECT_EQ(pump.ends.front(), PlayEnd::Reached);
    EXPECT_EQ(snapshot().discards, 0);
    waitFor([](const StreamSink::Record& r) { return r.draining; });
    runOut();
  }
}

// A server that plays whole cycles keeps the last part of one until more comes (PipeWire at
// its desktop cycle of 1024 frames): what the sink holds stops falling above the margin. The
// end is reported once it has stood still a while, and the next play's samples or the drain
// sound the rest. More than a server holds back standing still is a paused stream: the end
// waits for it to play on.
TEST_F(StreamTest, AnEndThatStopsFallingAboveTheMarginIsReported) {
  constexpr std::int64_t kFrames = 93 * kFramesPerSector;
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "a paused stream" : "the last part of a cycle held back");
    const std::int64_t held = paused ? rd::audio::QueueWatch::kMostHeldFrames + 1 : kFloor + 1024;
    auto drive = playAllBuffered();
    ASSERT_TRUE(drive);
    hearUpTo(kFrames - held);
    const rd::Millis stood = pump.clock()->now();
    for (rd::Millis after : {0, 50, 99}) {
      pump.clock()->set(stood + after);
      poke();
      pump.runPosted();
      EXPECT_TRUE(pump.ends.empty()) << "still " << after << " ms after it stopped falling";
    }
    pump.clock()->set(stood + (paused ? 1000 : 100));
    poke();
    pump.runPosted();
    EXPECT_EQ(pump.ends.empty(), paused);
    if (paused) hearUpTo(kFrames - kFloor);
    ASSERT_TRUE(pump.until([&] { return pump.ends.size() == 1; }));
    EXPECT_EQ(pump.ends.front(), PlayEnd::Reached);
    waitFor([](const StreamSink::Record& r) { return r.draining; });
    runOut();
  }
}

// Two plays of a chain, 484 to 500 and then 40 sectors on from 500, or from elsewhere as
// a programmed chain goes; when the second's first samples are written only one frame of
// the first is left to hear. Its hand-over took the whole margin but a frame: the second's
// end is reported with twice that still to be heard, on top of the sink's last drain.
TEST_F(StreamTest, AHandOverThatNearlyRanDryReportsTheNextEndEarlier) {
  constexpr std::int64_t kFirst = 16 * kFramesPerSector, kBoth = 56 * kFramesPerSector;
  constexpr std::int64_t kGrown = EndMargin::framesOf(EndMargin::kDrainMillis) + 2 * (kFloor - 1);
  for (Frame from : {Frame{500}, Frame{5084}}) {
    SCOPED_TRACE(from);
    record = {};
    record.heardFrames = 0;
    pump.ends.clear();
    auto drive = openStream();
    ASSERT_TRUE(drive);
    bool followed = false;
    int rests = 0;
    ASSERT_EQ(drive->play(484, 500, [&](PlayEnd how) {
      EXPECT_EQ(how, PlayEnd::Reached);
      drive->release();
      {
        std::lock_guard lock(mutex);
        record.heardFrames = kFirst - 1;  // the next play comes late
        rests = record.rests;
      }
      ASSERT_EQ(drive->play(from, from + 40, pump.recorder(drive)), 0u);
      followed = true;
    }), 0u);
    waitFor([&](const StreamSink::Record& r) { return r.bytes.size() == kFirst * 4 && r.rests > 0; });
    hearUpTo(kFirst - kFloor);
    ASSERT_TRUE(pump.until([&] { return followed; }));
    waitFor([&](const StreamSink::Record& r) { return r.bytes.size() == kBoth * 4 && r.rests > rests; });

    hearUpTo(kBoth - kGrown - 1);
    pump.runPosted();
    EXPECT_TRUE(pump.ends.empty()) << "more than the grown margin is still to be heard";
    hearUpTo(kBoth - kGrown);
    ASSERT_TRUE(pump.until([&] { return pump.ends.size() == 1; }));
    EXPECT_EQ(pump.ends.front(), PlayEnd::Reached);
    std::vector<std::uint8_t> both = image.bytes(484, 500), second = image.bytes(from, from + 40);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_TRUE(snapshot().bytes == both);
    runOut();
  }
}

// A play reads on past its end while its last samples sound. The play that continues from
// there writes those samples, read before the disc changed under them; after a door
// command, or from elsewhere, a play reads the disc afresh.
TEST_F(StreamTest, APlayThatContinuesStartsWithWhatTheOneBeforeReadAhead) {
  constexpr std::int64_t kFirst = 16 * kFramesPerSector;
  struct Case {
    const char* name;
    bool door;
    Frame from;
    bool readAhead;  // its first samples are the ones read before the change
  };
  const Case cases[] = {{"continues", false, 500, true},
                        {"the door opened and closed between", true, 500, false},
                        {"starts a sector further", false, 501, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record = {};
    record.heardFrames = 0;
    pump.ends.clear();
    image = cdiotest::writeImage(dir.path(), "disc", {{{301}, {4600}, {100}, {412}}, 33});
    std::vector<std::uint8_t> before = image.bytes(c.from, 540);
    auto drive = openStream();
    ASSERT_TRUE(drive);
    bool ended = false;
    ASSERT_EQ(drive->play(484, 500, [&](PlayEnd) {
      drive->release();
      ended = true;
    }), 0u);
    waitFor([&](const StreamSink::Record& r) { return r.bytes.size() == kFirst * 4 && r.rests > 0; });
    {
      // Another disc's samples from 500 on, as if it had been changed behind the door.
      std::fstream bin(image.bin, std::ios::in | std::ios::out | std::ios::binary);
      bin.seekp((500 - 150) * 2352);
      std::vector<char> other(static_cast<std::size_t>(40) * 2352, '\x5a');
      bin.write(other.data(), static_cast<std::streamsize>(other.size()));
    }
    hearUpTo(kFirst - kFloor);
    ASSERT_TRUE(pump.until([&] { return ended; }));
    if (c.door) {
      ASSERT_EQ(drive->openDoor(), 0u);
      ASSERT_EQ(drive->closeDoor(), 0u);
    }
    ASSERT_EQ(drive->play(c.from, 540, pump.recorder(drive)), 0u);
    const std::size_t total = static_cast<std::size_t>(kFirst * 4) + before.size();
    waitFor([&](const StreamSink::Record& r) { return r.bytes.size() == total; });
    std::vector<std::uint8_t> all = snapshot().bytes;
    std::vector<std::uint8_t> second(all.begin() + kFirst * 4, all.end());
    EXPECT_EQ(second == before, c.readAhead);
    EXPECT_EQ(second == image.bytes(c.from, 540), !c.readAhead);
    drive->stop();
  }
}
