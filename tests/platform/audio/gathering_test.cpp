// The sink that gathers writes: while the sink behind it holds plenty, a play's chunks reach
// it as one large write, every byte once and in order; while it runs low (at a write or a
// look at the queue), and before a rest or a drain, nothing waits; a discard drops what was
// held; a failure found while handing over at a rest is the next write's.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/audio/gatheringsink.h"

namespace {

using rd::audio::GatheringSink;
using rd::audio::kBytesPerFrame;

// Takes everything at once and says what it was asked, in order.
class Recorder final : public rd::audio::Sink {
 public:
  struct Record {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> calls;  // "write N", "rest", "drain", "discard"
    std::int64_t queued = 0;         // what it says it holds
    bool fails = false;
  };
  explicit Recorder(Record& record) : r_(record) {}
  std::string name() const override { return "recorder"; }
  bool pacesItself() const override { return true; }
  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>&, std::string& error) override {
    r_.calls.push_back("write " + std::to_string(size));
    if (r_.fails) {
      error = "the device failed";
      return false;
    }
    r_.bytes.insert(r_.bytes.end(), data, data + size);
    return true;
  }
  std::int64_t queuedFrames() override { return r_.queued; }
  void rest(int, const std::atomic<bool>&) override { r_.calls.push_back("rest"); }
  void drain(const std::atomic<bool>&) override { r_.calls.push_back("drain"); }
  void discard() override { r_.calls.push_back("discard"); }

 private:
  Record& r_;
};

constexpr std::size_t kChunk = 5 * rd::audio::kBytesPerSector;  // what a play writes at a time
constexpr std::int64_t kPlenty = GatheringSink::kPlentyFrames;

std::vector<std::uint8_t> bytes(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
  return b;
}

class GatheringTest : public ::testing::Test {
 protected:
  bool write(const std::vector<std::uint8_t>& data) { return sink.write(data.data(), data.size(), cancel, error); }

  Recorder::Record record;
  GatheringSink sink{std::make_unique<Recorder>(record)};
  std::atomic<bool> cancel{false};
  std::string error;
};

TEST_F(GatheringTest, ChunksReachAFullSinkAsOneWrite) {
  record.queued = kPlenty;
  std::vector<std::uint8_t> sent;
  std::size_t fit = GatheringSink::kGatherBytes / kChunk;
  ASSERT_GE(fit, 4u) << "a gathering holds several chunks";
  for (unsigned i = 0; i < fit; ++i) {
    auto chunk = bytes(kChunk, i);
    ASSERT_TRUE(write(chunk));
    sent.insert(sent.end(), chunk.begin(), chunk.end());
  }
  EXPECT_TRUE(record.calls.empty());
  EXPECT_EQ(sink.queuedFrames(), kPlenty + static_cast<std::int64_t>(sent.size() / kBytesPerFrame))
      << "what is held back is still to be heard";

  // The chunk that would not fit sends the gathering on and waits in its place.
  auto next = bytes(kChunk, 99);
  ASSERT_TRUE(write(next));
  EXPECT_EQ(record.calls, std::vector<std::string>{"write " + std::to_string(fit * kChunk)});
  EXPECT_EQ(record.bytes, sent);

  // A write larger than a gathering goes at once, after what was held.
  auto large = bytes(GatheringSink::kGatherBytes + kBytesPerFrame, 7);
  ASSERT_TRUE(write(large));
  sent.insert(sent.end(), next.begin(), next.end());
  sent.insert(sent.end(), large.begin(), large.end());
  EXPECT_EQ(record.bytes, sent);
  EXPECT_EQ(sink.queuedFrames(), kPlenty);
}

TEST_F(GatheringTest, NothingWaitsWhileTheSinkRunsLow) {
  record.queued = kPlenty - 1;
  for (unsigned i = 0; i < 3; ++i) ASSERT_TRUE(write(bytes(kChunk, i)));
  EXPECT_EQ(record.calls.size(), 3u) << "each chunk at once: a play that starts or takes over";

  // Held while it was full, the chunk goes with the next one once it runs low.
  record.calls.clear();
  record.queued = kPlenty;
  ASSERT_TRUE(write(bytes(kChunk, 3)));
  EXPECT_TRUE(record.calls.empty());
  record.queued = kPlenty - 1;
  ASSERT_TRUE(write(bytes(kChunk, 4)));
  EXPECT_EQ(record.calls, (std::vector<std::string>{"write " + std::to_string(kChunk), "write " + std::to_string(kChunk)}));
  std::vector<std::uint8_t> sent;
  for (unsigned i = 0; i < 5; ++i) {
    auto chunk = bytes(kChunk, i);
    sent.insert(sent.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(record.bytes, sent);
}

TEST_F(GatheringTest, ALookAtTheQueueHandsOverOnceTheSinkRunsLow) {
  // The writer reads on past its end, or waits for it, without writing.
  record.queued = kPlenty;
  ASSERT_TRUE(write(bytes(kChunk, 1)));
  EXPECT_EQ(sink.queuedFrames(), kPlenty + static_cast<std::int64_t>(kChunk / kBytesPerFrame));
  EXPECT_TRUE(record.calls.empty());
  record.queued = kPlenty - 1;
  EXPECT_EQ(sink.queuedFrames(), kPlenty - 1);
  EXPECT_EQ(record.calls, std::vector<std::string>{"write " + std::to_string(kChunk)});
  EXPECT_EQ(record.bytes, bytes(kChunk, 1));
}

TEST_F(GatheringTest, RestAndDrainHandOverFirstAndADiscardDrops) {
  const std::string held = "write " + std::to_string(2 * kChunk);
  struct Case {
    const char* what;
    std::vector<std::string> calls;
  };
  // A rest that hands over returns at once: it may have waited for room, and the caller
  // reckoned its rest before that.
  const Case cases[] = {{"rest", {held}}, {"drain", {held, "drain"}}, {"discard", {"discard"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record = {};
    record.queued = kPlenty;
    ASSERT_TRUE(write(bytes(kChunk, 1)));
    ASSERT_TRUE(write(bytes(kChunk, 2)));
    std::string what = c.what;
    if (what == "rest") sink.rest(10, cancel);
    if (what == "drain") sink.drain(cancel);
    if (what == "discard") sink.discard();
    EXPECT_EQ(record.calls, c.calls);
    EXPECT_EQ(sink.queuedFrames(), kPlenty) << "nothing held any more";
    if (what == "rest") {
      sink.rest(10, cancel);
      EXPECT_EQ(record.calls.back(), "rest") << "with nothing held, a rest rests";
    }
    // A discarded chunk never comes back with a later play's.
    sink.drain(cancel);
    EXPECT_EQ(record.bytes.size(), what == "discard" ? 0 : 2 * kChunk);
  }
}

TEST_F(GatheringTest, ACancelledWriteHoldsNothing) {
  record.queued = kPlenty;
  cancel = true;
  ASSERT_TRUE(write(bytes(kChunk, 1)));
  EXPECT_EQ(sink.queuedFrames(), kPlenty);
  cancel = false;
  sink.drain(cancel);
  EXPECT_TRUE(record.bytes.empty());
}

TEST_F(GatheringTest, AFailureAtARestIsTheNextWrites) {
  record.queued = kPlenty;
  ASSERT_TRUE(write(bytes(kChunk, 1)));
  record.fails = true;
  sink.rest(10, cancel);
  record.fails = false;
  EXPECT_FALSE(write(bytes(kChunk, 2)));
  EXPECT_EQ(error, "the device failed");
  EXPECT_TRUE(write(bytes(kChunk, 3))) << "said once";
}

TEST_F(GatheringTest, EveryByteOnceAndInOrderWhateverTheSinkHolds) {
  std::mt19937 random(30);
  std::vector<std::uint8_t> sent;
  for (unsigned i = 0; i < 500; ++i) {
    record.queued = random() % 2 ? kPlenty + 100 : kPlenty / 2;
    auto data = bytes(kBytesPerFrame * (1 + random() % (2 * GatheringSink::kGatherBytes / kBytesPerFrame / 3)), i);
    ASSERT_TRUE(write(data));
    sent.insert(sent.end(), data.begin(), data.end());
    if (random() % 10 == 0) sink.rest(1, cancel);
    std::int64_t held = sink.queuedFrames() - record.queued;
    ASSERT_EQ(static_cast<std::size_t>(held) * kBytesPerFrame + record.bytes.size(), sent.size());
    ASSERT_LE(static_cast<std::size_t>(held) * kBytesPerFrame, GatheringSink::kGatherBytes);
  }
  sink.drain(cancel);
  EXPECT_EQ(record.bytes, sent);
}

}  // namespace
