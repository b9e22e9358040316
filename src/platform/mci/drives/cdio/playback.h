// One play on its own thread: it reads the sectors of [from, to) a chunk at a time, puts
// their samples into the sink's byte order, and writes them to the sink, keeping time on
// the platform clock when the sink does not. It ends by itself (Reached) when the last
// sample has been heard, or, with a sink that buffers, when what it still has to sound is
// down to kEndMillis; or when the disc or the sink fails (Failed). It says so through
// `done`, on its own thread. After a Reached end the thread stays on as the play's tail: it
// lets the sink drain unless cancel() comes first, so that a play that follows at once
// continues the same stream. cancel() ends the thread at once and says nothing.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/audio/sink.h"
#include "platform/base/clock.h"
#include "platform/mci/drive.h"
#include "platform/mci/drives/cdio/pacer.h"
#include "platform/mci/drives/cdio/reader.h"

namespace rd::mci::cdio {

class Playback {
 public:
  struct Outcome {
    PlayEnd end = PlayEnd::Reached;
    std::string why;          // for Failed
    bool sinkFailed = false;  // the sink, not the disc, failed
  };
  using Done = std::function<void(PlayEnd)>;

  // Sectors of data tracks and outside the disc play as silence. Starts at once; the clock
  // is the platform's (rd::clock()) as it is now.
  Playback(SectorReader& reader, audio::Sink& sink, TableOfContents toc, Frame from, Frame to, Done done);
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

  // Sectors per write to a sink that takes its samples at its own pace: about 1/15 s,
  // small enough for a quick stop.
  static constexpr Frame kChunkSectors = 5;
  // With a sink that buffers, the end is reported when this much is still to be heard: time
  // for the next play of a chain to start and continue the stream, and the display moves
  // with the sound rather than a buffer ahead of it.
  static constexpr Millis kEndMillis = 150;
  // Sectors per write where the clock keeps the time (a WAV file, null): a second, so
  // that the thread wakes once a second; a stop ends the wait at once all the same.
  static constexpr Frame kPacedChunkSectors = 75;

 private:
  void run();
  void end(Outcome outcome);
  // A sink that buffers: heard_ from what it still holds of the `written` frames.
  void noteHeard(Frame written);
  // Until it holds kEndMillis or less; false when cancelled first.
  bool waitForEnd();
  bool fill(Frame at, Frame count, std::uint8_t* out, std::string& why);
  Millis timeOf(Frame frame) const;

  SectorReader& reader_;
  audio::Sink& sink_;
  TableOfContents toc_;
  Frame from_;
  Frame to_;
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
  std::thread thread_;  // last: it starts when everything else is there
};

}  // namespace rd::mci::cdio
