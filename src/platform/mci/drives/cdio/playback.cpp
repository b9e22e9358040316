#include "platform/mci/drives/cdio/playback.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rd::mci::cdio {

Playback::Playback(SectorReader& reader, audio::Sink& sink, TableOfContents toc, Frame from, Frame to, Done done)
    : reader_(reader),
      sink_(sink),
      toc_(std::move(toc)),
      from_(from),
      to_(to),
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
  if (!paced_ || ended_.load(std::memory_order_acquire)) return floor;
  // Between two writes of a second each the clock tells how far the samples have gone,
  // never past what the sink holds.
  Millis elapsed = std::max<Millis>(0, clock().now() - startedAt_);
  auto frames = static_cast<Frame>(std::min<Millis>(elapsed * kFramesPerSecond / 1000, to_ - from_));
  return std::clamp(frames, floor, std::max(floor, written_.load()));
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
  for (Frame at = from_; at < to_;) {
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
    if (!sink_.write(buffer.data(), bytes, cancel_, why)) {
      if (!cancel_) end(Outcome{PlayEnd::Failed, why, true});
      return;
    }
    if (cancel_) return;
    at += count;
    written_ = at - from_;
    if (!paced) {
      auto queued = static_cast<Frame>(std::max<std::int64_t>(0, sink_.queuedFrames()) / audio::kFramesPerSector);
      heard_ = at - from_ - std::min(queued, at - from_);
    }
  }
  if (paced && !pacer_.waitUntil(timeOf(to_))) return;
  heard_ = to_ - from_;
  end(Outcome{PlayEnd::Reached, {}, false});
  // The sink still sounds the last samples: a play that starts before they run out cancels
  // this drain and carries the stream on; without one, the stream drains and stops.
  if (!paced) sink_.drain(cancel_);
}

void Playback::end(Outcome outcome) {
  outcome_ = std::move(outcome);
  ended_.store(true, std::memory_order_release);
  done_(outcome_.end);
}

}  // namespace rd::mci::cdio
