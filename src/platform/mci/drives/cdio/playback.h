// One play on its own thread: it reads the sectors of [from, to) a chunk at a time, puts
// their samples into the sink's byte order, and writes them to the sink, keeping time on
// the platform clock when the sink does not. It ends by itself (Reached) when the last
// sample has been heard, or, with a sink that buffers, when what it still has to sound is
// down to the drive's EndMargin; or when the disc or the sink fails (Failed). It says so
// through `done`, on its own thread. With a sink that buffers, it reads on past its end into
// memory while it waits for that (ReadAhead), for a play that continues from there to write
// at once. After a Reached end the thread stays on as the play's tail: it lets the sink
// drain unless cancel() comes first, so that a play that follows at once continues the same
// stream. cancel() ends the thread at once and says nothing.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sink.h"
#include "platform/base/clock.h"
#include "platform/mci/drive.h"
#include "platform/mci/drives/cdio/endmargin.h"
#include "platform/mci/drives/cdio/pacer.h"
#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci::cdio {

// The samples a play read past its end, in the sink's byte order, from sector `from` on.
struct ReadAhead {
  Frame from = 0;
  std::vector<std::uint8_t> bytes;
  Frame sectors() const { return static_cast<Frame>(bytes.size() / audio::kBytesPerSector); }
};

class Playback {
 public:
  struct Outcome {
    PlayEnd end = PlayEnd::Reached;
    std::string why;          // for Failed
    bool sinkFailed = false;  // the sink, not the disc, failed
  };
  using Done = std::function<void(PlayEnd)>;

  // Sectors of data tracks and outside the disc play as silence. Starts at once; the clock
  // is the platform's (rd::clock()) as it is now. `ahead` comes from the play whose end was
  // reported just before, its last samples still sounding: when this one starts where that
  // one ended, its samples go first; either way the time the hand-over took tells `margin`.
  Playback(SectorReader& reader, audio::Sink& sink, TableOfContents toc, Frame from, Frame to, EndMargin& margin,
           std::optional<ReadAhead> ahead, Done done);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Ends the thread (a tail leaves the sink as it is) and waits for it; the reader and the
  // sink are free again afterwards.
  void cancel();
  // How the play ended by itself, once it has (and said so); nullptr while it runs or
  // when cancel() ended it.
  const Outcome* outcome() const { return ended_.load(std::memory_order_acquire) ? &outcome_ : nullptr; }
  // UI thread: frames from `from` that have been heard so far.
  Frame heard() const;
  // What it read past its end, once it has reported reaching it and while its last samples
  // still sound; nothing otherwise, or once taken.
  std::optional<ReadAhead> takeAhead();

  // Sectors per write to a sink that takes its samples at its own pace: about 1/15 s,
  // small enough for a quick stop.
  static constexpr Frame kChunkSectors = 5;
  // With a sink that buffers, how far it reads on past its end: two seconds, what the next
  // play of a chain writes at once while its own reads start (a drive's first may be slow).
  static constexpr Frame kAheadSectors = 150;
  // Sectors per write where the clock keeps the time (a WAV file, null): a second, so
  // that the thread wakes once a second; a stop ends the wait at once all the same.
  static constexpr Frame kPacedChunkSectors = 75;

 private:
  void run();
  void end(Outcome outcome);
  // A sink that buffers: heard_ from what it still holds of the `written` frames.
  void noteHeard(Frame written);
  // Until it holds the margin or less, reading ahead meanwhile; false when cancelled first.
  bool waitForEnd();
  // One chunk past the end into ahead_; false when there is nothing more to read.
  bool readAhead();
  bool fill(Frame at, Frame count, std::uint8_t* out, std::string& why);
  Millis timeOf(Frame frame) const;

  SectorReader& reader_;
  audio::Sink& sink_;
  TableOfContents toc_;
  Frame from_;
  Frame to_;
  EndMargin& margin_;
  std::optional<ReadAhead> taken_;  // from the play before: written first
  std::optional<ReadAhead> ahead_;  // past the end: the thread's until it reports Reached
  Done done_;
  Millis startedAt_;
  Pacer pacer_;
  std::atomic<bool> cancel_{false};
  const bool paced_;  // the clock keeps the time, not the sink
  std::atomic<Frame> heard_{0};
  // The UI thread's: when it saw heard_ move last, for the time between the thread's wakes.
  mutable Frame seen_ = ~Frame{0};
  mutable Millis seenAt_ = 0;
  mutable Frame shown_ = 0;  // what heard() said last: it never goes back
  std::atomic<Frame> written_{0};  // frames handed to the sink
  Outcome outcome_;  // written by the thread before ended_
  std::atomic<bool> ended_{false};
  std::atomic<bool> drainedOut_{false};  // the tail's drain stopped the stream
  std::thread thread_;  // last: it starts when everything else is there
};

}  // namespace rd::mci::cdio
