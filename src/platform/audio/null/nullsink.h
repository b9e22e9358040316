// A sink that drops every sample at once: a machine without sound, and benchmarks.
#pragma once

#include "platform/audio/sink.h"

namespace rd::audio {

class NullSink final : public Sink {
 public:
  std::string name() const override { return "null"; }
  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
             std::string& error) override;
};

}  // namespace rd::audio
