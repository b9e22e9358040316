// One sound stream across plays, over a sink that buffers as a sound card does: a play
// that follows at once continues the stream sample for sample, a play's end is reported
// when its last samples are handed over, not when they have been heard, a stop drops what
// a running play left in the sink, and the stop after a play's end leaves its last samples
// to be heard out.
#include <condition_variable>
#include <mutex>

#include "fixture.h"
#include "platform/mci/cdaudio.h"

namespace {

using rd::mci::Frame;
using rd::mci::PlayEnd;

// Takes samples like a sound card with a buffer that never empties by itself: a drain
// lasts until the test lets the buffer run out or the drain is cancelled. With a limit
// on writes, the next write waits, as a full buffer makes it wait, until it is cancelled.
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
