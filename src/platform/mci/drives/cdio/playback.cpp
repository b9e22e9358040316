#include "platform/mci/drives/cdio/playback.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace rd::mci::cdio {

Playback::Playback(SectorReader& reader, audio::Sink& sink, TableOfContents toc, Frame from, Frame to,
                   EndMargin& margin, std::optional<ReadAhead> ahead, Done done)
    : reader_(reader),
      sink_(sink),
      toc_(std::move(toc)),
      from_(from),
      to_(to),
      margin_(margin),
      taken_(std::move(ahead)),
      done_(std::move(done)),
      startedAt_(clock().now()),
      pacer_(clock(), startedAt_),
      paced_(!sink.pacesItself()),
      thread_([this] { run(); }) {}

Playback::~Playback() { cancel(); }

void Playback::cancel() {
  cancel_ = true;
  pacer_.cancel();
  sink_.wake();
  if (thread_.joinable()) thread_.join();
}

Frame Playback::heard() const {
  Frame floor = heard_.load();
  if (ended_.load(std::memory_order_acquire)) return floor;
  // Between two writes the clock tells how far the samples have gone, never past what the
  // sink holds: the writer wakes only once or twice a second.
  Millis now = clock().now();
  if (!paced_ && floor != seen_) {
    seen_ = floor;
    seenAt_ = now;
  }
  Millis since = paced_ ? startedAt_ : seenAt_;
  Frame base = paced_ ? 0 : floor;
  Millis elapsed = std::max<Millis>(0, now - since);
  auto frames = base + static_cast<Frame>(std::min<Millis>(elapsed * kFramesPerSecond / 1000, to_ - from_));
  shown_ = std::clamp(std::max(frames, shown_), floor, std::max(floor, written_.load()));
  return shown_;
}

void Playback::noteHeard(Frame written) {
  // Rounded up: a sample is never taken as heard before it has been.
  std::int64_t frames = std::max<std::int64_t>(0, sink_.queuedFrames());
  auto queued = static_cast<Frame>((frames + audio::kFramesPerSector - 1) / audio::kFramesPerSector);
  heard_ = written - std::min(queued, written);
}

std::optional<ReadAhead> Playback::takeAhead() {
  const Outcome* ended = outcome();
  // Drained out, the stream has stopped: a play now starts it afresh, no hand-over.
  if (!ended || ended->end != PlayEnd::Reached || drainedOut_) return std::nullopt;
  return std::exchange(ahead_, std::nullopt);
}

bool Playback::waitForEnd() {
  const std::int64_t endFrames = margin_.frames();
  ahead_.emplace().from = to_;
  bool reading = true;
  audio::QueueWatch watch;
  for (;;) {
    if (cancel_) return false;
    std::int64_t queued = sink_.queuedFrames();
    // A server holding the rest until more comes has it sounded by the next play's samples.
    if (queued <= endFrames || watch.stalled(queued, clock().now())) {
      margin_.reported();
      return true;
    }
    noteHeard(to_ - from_);
    // A chunk at a time, so that the end is reported on time however slow the disc.
    if (reading && (reading = readAhead())) continue;
    sink_.rest(static_cast<int>((queued - endFrames) * 1000 / audio::kSampleRate + 1), cancel_);
  }
}

bool Playback::readAhead() {
  ReadAhead& ahead = *ahead_;
  Frame at = to_ + ahead.sectors();
  Frame count = std::min({kChunkSectors, to_ + kAheadSectors - at, toc_.leadOut - std::min(at, toc_.leadOut)});
  if (count == 0) return false;
  std::size_t had = ahead.bytes.size(), bytes = static_cast<std::size_t>(count) * audio::kBytesPerSector;
  ahead.bytes.resize(had + bytes);
  std::string why;
  // A sector that will not read is left to the next play, which reports it.
  if (!fill(at, count, ahead.bytes.data() + had, why)) {
    ahead.bytes.resize(had);
    return false;
  }
  if (reader_.byteOrder() != sink_.byteOrder()) audio::swapSampleBytes(ahead.bytes.data() + had, bytes);
  return true;
}

Millis Playback::timeOf(Frame frame) const {
  // Rounded up: a sample's time is never announced before it has been heard.
  auto frames = static_cast<Millis>(frame - from_);
  return startedAt_ + (frames * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

bool Playback::fill(Frame at, Frame count, std::uint8_t* out, std::string& why) {
  Frame done = 0;
  while (done < count) {
    Frame f = at + done;
    Frame end = at + count;  // where this run of one kind of sectors stops
    bool audio = false;
    if (f < toc_.firstFrame()) {
      end = std::min(end, toc_.firstFrame());
    } else if (f < toc_.leadOut) {
      int number = toc_.trackAt(f);
      end = std::min(end, toc_.trackEnd(number));
      audio = toc_.track(number)->audio;
    }
    std::uint8_t* into = out + static_cast<std::size_t>(done) * audio::kBytesPerSector;
    Frame length = end - f;
    if (audio) {
      if (!reader_.read(f, length, into, why)) return false;
    } else {
      std::memset(into, 0, static_cast<std::size_t>(length) * audio::kBytesPerSector);
    }
    done += length;
  }
  return true;
}

void Playback::run() {
  const bool paced = paced_;
  const bool swap = reader_.byteOrder() != sink_.byteOrder();
  const Frame chunk = paced ? kPacedChunkSectors : kChunkSectors;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(chunk) * audio::kBytesPerSector);
  // After a reported end, what is left to hear at the first write tells the margin how long
  // the hand-over took.
  bool handOver = taken_ && !paced;
  auto put = [&](const std::uint8_t* data, std::size_t bytes, std::string& why) {
    if (handOver) margin_.handedOver(sink_.queuedFrames());
    handOver = false;
    return sink_.write(data, bytes, cancel_, why);
  };
  Frame at = from_;
  if (handOver && taken_->from == from_ && taken_->sectors() > 0) {
    // What the play before read past its end goes at once.
    Frame count = std::min(taken_->sectors(), to_ - from_);
    std::string why;
    if (!put(taken_->bytes.data(), static_cast<std::size_t>(count) * audio::kBytesPerSector, why)) {
      if (!cancel_) end(Outcome{PlayEnd::Failed, why, true});
      return;
    }
    if (cancel_) return;
    at += count;
    written_ = at - from_;
    noteHeard(at - from_);
  }
  taken_.reset();
  while (at < to_) {
    Frame count = std::min(chunk, to_ - at);
    std::size_t bytes = static_cast<std::size_t>(count) * audio::kBytesPerSector;
    std::string why;
    // Read before waiting, so that the chunk is ready when its time comes.
    if (!fill(at, count, buffer.data(), why)) {
      if (!cancel_) end(Outcome{PlayEnd::Failed, why, false});
      return;
    }
    if (swap) audio::swapSampleBytes(buffer.data(), bytes);
    if (paced) {
      if (!pacer_.waitUntil(timeOf(at))) return;
      heard_ = at - from_;
    }
    if (!put(buffer.data(), bytes, why)) {
      if (!cancel_) end(Outcome{PlayEnd::Failed, why, true});
      return;
    }
    if (cancel_) return;
    at += count;
    written_ = at - from_;
    if (!paced) noteHeard(at - from_);
  }
  if (paced ? !pacer_.waitUntil(timeOf(to_)) : !waitForEnd()) return;
  heard_ = to_ - from_;
  end(Outcome{PlayEnd::Reached, {}, false});
  // The sink still sounds the last samples: a play that starts before they run out cancels
  // this drain and carries the stream on; without one, the stream drains and stops.
  if (paced) return;
  sink_.drain(cancel_);
  if (!cancel_) drainedOut_ = true;
}

void Playback::end(Outcome outcome) {
  outcome_ = std::move(outcome);
  ended_.store(true, std::memory_order_release);
  done_(outcome_.end);
}

}  // namespace rd::mci::cdio
