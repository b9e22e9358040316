// The drive and its sound: which sink it opens, in which byte order the samples reach it,
// and what a sink that cannot open or stops working does to a play.
#include <cstdlib>

#include "fixture.h"
#include "platform/base/environment.h"
#include "platform/mci/drives/cdio/playback.h"

namespace {

using rd::audio::ByteOrder;
using rd::mci::PlayEnd;

// Keeps what it is given; asks for the byte order it was made with, and can fail. Counts
// how often it was told to drop what it holds.
class MemorySink final : public rd::audio::Sink {
 public:
  // With failAfterWrites at 2, two writes succeed and the third fails; at -1 no write ever fails.
  // The sink does not own `into` or `discards`, so both must outlive it.
  MemorySink(ByteOrder order, std::vector<std::uint8_t>* into, int failAfterWrites = -1, int* discards = nullptr)
      : order_(order), into_(into), failAfter_(failAfterWrites), discards_(discards) {}
  std::string name() const override { return "memory"; }
  ByteOrder byteOrder() const override { return order_; }
  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>&, std::string& error) override {
    // The count stays at 0 once it gets there, so every later write fails too, and the bytes of a
    // failed write are not kept.
    if (failAfter_ == 0) {
      error = "the memory sink gave up";
      return false;
    }
    if (failAfter_ > 0) --failAfter_;
    into_->insert(into_->end(), data, data + size);
    return true;
  }
  void discard() override {
    if (discards_) ++*discards_;
  }

 private:
  ByteOrder order_;
  std::vector<std::uint8_t>* into_;
  int failAfter_;
  int* discards_;
};

// Takes its argument by value, so the caller's bytes stay in their stored order.
std::vector<std::uint8_t> swapped(std::vector<std::uint8_t> bytes) {
  rd::audio::swapSampleBytes(bytes.data(), bytes.size());
  return bytes;
}

// RONDISK_AUDIO's value while it lives.
class ScopedAudio {
 public:
  // The whole environment is saved before the one field changes, so the destructor can put back
  // exactly what was there.
  explicit ScopedAudio(const std::string& value) : saved_(rd::environment()) {
    rd::Environment e = saved_;
    e.audio = value;
    rd::setEnvironment(e);
  }
  ~ScopedAudio() { rd::setEnvironment(saved_); }
  ScopedAudio(const ScopedAudio&) = delete;
  ScopedAudio& operator=(const ScopedAudio&) = delete;

 private:
  rd::Environment saved_;
};

}  // namespace

// The samples must be swapped exactly when the image and the sink differ in byte order, so two of
// the four cases swap and two pass the bytes through. The range 440 to 470 also crosses the start
// of track 2 at 450.
TEST_F(CdioTest, SamplesReachTheSinkInTheByteOrderItAsksFor) {
  struct Case {
    const char* name;
    bool motorolaImage;
    ByteOrder sink;
    bool swap;
  };
  const Case cases[] = {
      {"little-endian image, little-endian sink", false, ByteOrder::Little, false},
      {"little-endian image, big-endian sink", false, ByteOrder::Big, true},
      {"big-endian image, little-endian sink", true, ByteOrder::Little, true},
      {"big-endian image, big-endian sink", true, ByteOrder::Big, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = cdiotest::writeImage(dir.path(), c.motorolaImage ? "motorola" : "intel",
                                      {{{300}, {225}}, 0, cdiotest::DiscLayout::Sheet::Cue, c.motorolaImage});
    // Declared before the drive, so it is destroyed after it: the sink writes here through a plain
    // pointer.
    std::vector<std::uint8_t> got;
    rd::mci::CdioDriveOptions options;
    options.openSink = [&](std::string&) { return std::make_unique<MemorySink>(c.sink, &got); };
    auto drive = open(image, options);
    ASSERT_TRUE(drive);
    // The pump serves all the cases, and a report left from the case before would end the wait
    // below at once.
    pump.ends.clear();
    ASSERT_EQ(drive->play(440, 470, pump.recorder(drive)), 0u);
    ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    std::vector<std::uint8_t> stored = image.bytes(440, 470);
    EXPECT_TRUE(got == (c.swap ? swapped(stored) : stored));
  }
}

TEST_F(CdioTest, SoundDeviceThatCannotOpenFailsThePlayAndSaysWhyOnce) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  int opens = 0;
  rd::mci::CdioDriveOptions options;
  options.openSink = [&](std::string& error) -> std::unique_ptr<rd::audio::Sink> {
    ++opens;
    error = "the test's sound card is unplugged";
    return nullptr;
  };
  auto drive = open(image, options);
  ASSERT_TRUE(drive);
  testing::internal::CaptureStderr();
  EXPECT_EQ(drive->play(150, 200, pump.recorder(drive)), MCIERR_HARDWARE);
  EXPECT_EQ(drive->play(150, 200, pump.recorder(drive)), MCIERR_HARDWARE);
  // Both refused plays fall inside the capture, so the exact comparison below also proves that the
  // second one said nothing.
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(opens, 2) << "each play tries again: the device may be back";
  EXPECT_EQ(said, "rondisk: No sound device: the disc cannot play (the test's sound card is unplugged)\n");
  EXPECT_FALSE(drive->playing());
  // Runs whatever was posted, so that a report sent by mistake would show up in `ends`.
  pump.runPosted();
  EXPECT_TRUE(pump.ends.empty()) << "a refused play has no end report";
}

TEST_F(CdioTest, DemoDiscFallsBackToTheNullSink) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  rd::mci::CdioDriveOptions options;
  options.nullSinkFallback = true;
  options.openSink = [](std::string& error) -> std::unique_ptr<rd::audio::Sink> {
    error = "no card here";
    return nullptr;
  };
  auto drive = open(image, options);
  ASSERT_TRUE(drive);
  testing::internal::CaptureStderr();
  // The same failed open that refuses a play in the test above is accepted here, because
  // nullSinkFallback is set. The play must then run to its end like one with sound.
  ASSERT_EQ(drive->play(150, 160, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pump.ends, std::vector<PlayEnd>{PlayEnd::Reached});
  ASSERT_TRUE(drive->sink());
  EXPECT_EQ(drive->sink()->name(), "null");
  EXPECT_EQ(said, "rondisk: No sound device: the demo disc plays without sound (no card here)\n");
}

TEST_F(CdioTest, SinkThatFailsEndsThePlayAndIsOpenedAfresh) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  std::vector<std::uint8_t> got;
  int opens = 0;
  rd::mci::CdioDriveOptions options;
  options.openSink = [&](std::string&) {
    ++opens;
    // Only the first sink has a limit. The one opened for the second play takes everything, which
    // shows that the failed sink was not used again.
    return std::make_unique<MemorySink>(ByteOrder::Little, &got, opens == 1 ? 2 : -1);
  };
  auto drive = open(image, options);
  ASSERT_TRUE(drive);
  testing::internal::CaptureStderr();
  ASSERT_EQ(drive->play(150, 450, pump.recorder(drive)), 0u);
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pump.ends, std::vector<PlayEnd>{PlayEnd::Failed});
  EXPECT_NE(said.find("the memory sink gave up"), std::string::npos) << said;
  // The third write fails and stores nothing, so exactly two chunks of kPacedChunkSectors sectors
  // remain.
  EXPECT_EQ(got.size(), 2u * rd::mci::cdio::Playback::kPacedChunkSectors * 2352) << "two chunks went through";

  // The buffer belongs to the test and outlives the first sink, so its two chunks have to go
  // before the second play is compared.
  got.clear();
  ASSERT_EQ(drive->play(150, 170, pump.recorder(drive)), 0u);
  // The first report is still in `ends`, so the second play is over when there are two.
  ASSERT_TRUE(pump.until([&] { return pump.ends.size() == 2; }));
  EXPECT_EQ(pump.ends.back(), PlayEnd::Reached);
  EXPECT_EQ(opens, 2);
  EXPECT_TRUE(got == image.bytes(150, 170));
}

// A stop drops what the sink holds of a running play, but a play that reached its end
// before the stop (its report not yet taken) keeps what it handed over.
TEST_F(CdioTest, StopDropsTheSoundOfARunningPlayOnly) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  std::vector<std::uint8_t> got;
  int discards = 0;
  rd::mci::CdioDriveOptions options;
  options.openSink = [&](std::string&) { return std::make_unique<MemorySink>(ByteOrder::Little, &got, -1, &discards); };
  auto drive = open(image, options);
  ASSERT_TRUE(drive);

  // Without a drive the recorder does not release the play when it reports, so only stop() lets go
  // of it in this test.
  ASSERT_EQ(drive->play(150, 300, pump.recorder()), 0u);
  // Waits until the play is ten frames in, well before its end at 300, so that the stop meets a
  // running play.
  ASSERT_TRUE(pump.until([&] { return drive->position() >= 160; }));
  drive->stop();
  EXPECT_EQ(discards, 1);
  EXPECT_LT(drive->position(), 300u);

  // The recorder leaves the ended play with the drive, as a report still on its way does.
  ASSERT_EQ(drive->play(150, 170, pump.recorder()), 0u);
  // The stopped play left no report, so the first entry in `ends` can only come from this second
  // play.
  ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
  EXPECT_EQ(pump.ends, std::vector<PlayEnd>{PlayEnd::Reached});
  EXPECT_TRUE(drive->playing()) << "held until it is released or stopped";
  // The play has reached its end but is still held, so this stop clears playing() without a second
  // discard, and the position stays at 170.
  drive->stop();
  EXPECT_EQ(discards, 1) << "the samples of a play that got to its end are not dropped";
  EXPECT_FALSE(drive->playing());
  EXPECT_EQ(drive->position(), 170u);
}

TEST_F(CdioTest, RondiskAudioChoosesTheSink) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  {
    std::string target = (dir / "from-env.wav").string();
    // Declared before the drive in each block, so the value stays in force until the drive is
    // gone.
    ScopedAudio audio("wav:" + target);
    auto drive = open(image, {});
    ASSERT_TRUE(drive);
    ASSERT_EQ(drive->play(150, 190, pump.recorder(drive)), 0u);
    ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    EXPECT_TRUE(cdiotest::wavData(target) == image.bytes(150, 190));
  }
  {
    ScopedAudio audio("speakers");
    auto drive = open(image, {});
    ASSERT_TRUE(drive);
    testing::internal::CaptureStderr();
    // An unknown value refuses the play with the same error as a device that cannot open, and the
    // message names the values that are accepted.
    EXPECT_EQ(drive->play(150, 190, pump.recorder(drive)), MCIERR_HARDWARE);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("RONDISK_AUDIO=speakers is none of alsa, wav:FILE, null"), std::string::npos) << said;
  }
  {
    ScopedAudio audio("null");
    auto drive = open(image, {});
    ASSERT_TRUE(drive);
    ASSERT_EQ(drive->play(150, 190, pump.recorder(drive)), 0u);
    // The sink is there as soon as play() returns, so its name is checked without waiting for the
    // end.
    ASSERT_TRUE(drive->sink());
    EXPECT_EQ(drive->sink()->name(), "null");
  }
}

// Opened as the drive opens, the sink is the one the first play uses, and an open that
// failed is said by that play, as one made at the play would be.
TEST_F(CdioTest, SinkOpenedEarlyServesTheFirstPlay) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the open fails" : "the open succeeds");
    std::atomic<int> opens{0};
    std::vector<std::uint8_t> got;
    rd::mci::CdioDriveOptions options;
    options.openSinkEarly = true;
    options.openSink = [&](std::string& error) -> std::unique_ptr<rd::audio::Sink> {
      // The count comes first in the condition so that it goes up on every call, whether or not
      // this round fails. Only the first call can fail; the next one gives a working sink.
      if (opens++ == 0 && fails) {
        error = "the test's sound server is away";
        return nullptr;
      }
      return std::make_unique<MemorySink>(ByteOrder::Little, &got);
    };
    auto drive = open(image, options);
    ASSERT_TRUE(drive);
    testing::internal::CaptureStderr();
    EXPECT_EQ(drive->play(150, 170, pump.recorder(drive)), fails ? MCIERR_HARDWARE : 0u);
    std::string said = testing::internal::GetCapturedStderr();
    // One open in both rounds: the play takes the result of the early open, and when that was a
    // failure it reports it without trying again itself.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(said, fails ? "rondisk: No sound device: the disc cannot play (the test's sound server is away)\n" : "");
    if (fails) {
      ASSERT_EQ(drive->play(150, 170, pump.recorder(drive)), 0u) << "the next play opens it afresh";
      EXPECT_EQ(opens, 2);
    }
    // Drops the report of the round before. Clearing after play() does not lose the new one, since
    // reports arrive only when the pump runs what was posted.
    pump.ends.clear();
    ASSERT_TRUE(pump.until([&] { return !pump.ends.empty(); }));
    EXPECT_TRUE(got == image.bytes(150, 170));
  }
}
