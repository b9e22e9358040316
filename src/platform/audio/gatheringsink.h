// A sink that gathers a play's writes into larger ones while the sink it wraps still holds
// plenty to sound. A sound server costs a wake-up on both sides for every write: libpulse
// hands each over in a memory block of its own, wakes its thread to send it, and the server
// answers each block once it has played it. Five chunks in one write cost a fifth of that.
// What is held back counts as queued; a write or a look at the queue while the sink runs
// low, a rest (in place of resting) and a drain hand it over first, and a discard drops it.
// Threads as for any sink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sink.h"

namespace rd::audio {

class GatheringSink final : public Sink {
 public:
  // Within one of libpulse's memory blocks (64 KB).
  static constexpr std::size_t kGatherBytes = 60 * 1024;
  // Writes are held back only while the wrapped sink holds at least this much: the few
  // chunks gathered are read long before it could run dry.
  static constexpr std::int64_t kPlentyFrames = kSampleRate / 2;

  explicit GatheringSink(std::unique_ptr<Sink> inner) : inner_(std::move(inner)) {}

  std::string name() const override { return inner_->name(); }
  ByteOrder byteOrder() const override { return inner_->byteOrder(); }
  bool pacesItself() const override { return inner_->pacesItself(); }
  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
             std::string& error) override;
  std::int64_t queuedFrames() override;
  void rest(int millis, const std::atomic<bool>& cancel) override;
  void drain(const std::atomic<bool>& cancel) override;
  void discard() override;
  void wake() override { inner_->wake(); }

 private:
  // Writes what is held; false, with `error`, when the wrapped sink fails.
  bool handOver(const std::atomic<bool>& cancel, std::string& error);
  // A failure found where it cannot be reported (a rest, a drain, a look at the queue): the
  // next write says it.
  void keepFailure(const std::atomic<bool>& cancel);

  std::unique_ptr<Sink> inner_;
  std::vector<std::uint8_t> held_;
  // The cancel of the play that wrote what is held. Nothing is held once a play has ended:
  // it has waited until the sink runs low, or a stop has discarded.
  const std::atomic<bool>* heldCancel_ = nullptr;
  std::string failure_;
};

}  // namespace rd::audio
