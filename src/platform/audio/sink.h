// Where played samples go: the sound card (ALSA), a WAV file, or nowhere. The playback
// thread owns a sink while a play runs; the UI thread touches it only between plays, and
// wakes it from any thread. A sink that buffers keeps its stream running from one play to
// the next: the samples of a play that follows at once come straight after the last ones.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/pcm.h"

namespace rd::audio {

// Whether what a sink holds has stopped falling. A server that plays whole cycles
// (PipeWire at its desktop cycle of 1024 frames) keeps the last part of one until more
// comes or a drain pushes it out: a wait for less than that would never end.
// Only a remainder a server could hold back so counts: more than that standing still is a
// stream the server has paused (corked), which plays on later.
class QueueWatch {
 public:
  static constexpr std::int64_t kStallMillis = 100;
  static constexpr std::int64_t kMostHeldFrames = kSampleRate / 4;
  // `queued` as read at `nowMillis`; true once it has not fallen for kStallMillis.
  bool stalled(std::int64_t queued, std::int64_t nowMillis) {
    if (queued > kMostHeldFrames) {
      seen_ = false;
      return false;
    }
    if (!seen_ || queued < lowest_) {
      seen_ = true;
      lowest_ = queued;
      since_ = nowMillis;
      return false;
    }
    return nowMillis - since_ >= kStallMillis;
  }
  // A sound card's own time, for a sink's waits.
  static std::int64_t steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

 private:
  bool seen_ = false;
  std::int64_t lowest_ = 0;
  std::int64_t since_ = 0;
};

class Sink {
 public:
  virtual ~Sink() = default;

  // For messages: "ALSA device \"default\"", "WAV file /tmp/x.wav", "null".
  virtual std::string name() const = 0;
  // The byte order the sink wants its 16-bit samples in.
  virtual ByteOrder byteOrder() const { return ByteOrder::Little; }
  // True when write() blocks at the pace the samples are heard (a sound card). The others
  // take samples at once, and playback paces itself on the platform clock.
  virtual bool pacesItself() const { return false; }

  // Whole sample frames (kBytesPerFrame each). Returns true when everything was taken or
  // `cancel` became true meanwhile; false, with `error`, when the device failed.
  virtual bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
                     std::string& error) = 0;
  // Sample frames written but not heard yet.
  virtual std::int64_t queuedFrames() { return 0; }
  // Waits `millis` at most, less when `cancel` turns true and wake() is called.
  virtual void rest(int millis, const std::atomic<bool>& cancel) {
    (void)millis;
    (void)cancel;
  }
  // Waits until every written sample has been heard (or what is left stops falling, which a
  // drain then pushes out) and then stops the stream; returns at
  // once, the stream still running, when `cancel` turns true and wake() is called.
  virtual void drain(const std::atomic<bool>& cancel) { (void)cancel; }
  // Forgets what was written and not heard yet, at once (a stop).
  virtual void discard() {}
  // Any thread: a blocked write() or drain() looks at its `cancel` now.
  virtual void wake() {}
};

}  // namespace rd::audio
