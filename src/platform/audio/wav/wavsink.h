// A sink that records into a WAV file (16-bit stereo PCM at 44.1 kHz). The header is brought
// up to date after every write, so the file is a complete WAV of everything written so far
// even when the process is killed. It takes samples at once; playback paces on the clock.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/sink.h"

namespace rd::audio {

class WavSink final : public Sink {
 public:
  // Creates (or empties) the file; nullptr with `error` when it cannot be written.
  static std::unique_ptr<WavSink> create(const std::filesystem::path& path, std::string& error);
  ~WavSink() override;
  WavSink(const WavSink&) = delete;
  WavSink& operator=(const WavSink&) = delete;

  std::string name() const override { return "WAV file " + path_.string(); }
  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
             std::string& error) override;

  std::uint64_t bytesWritten() const { return dataBytes_; }

 private:
  WavSink(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool updateSizes(std::string& error);

  std::filesystem::path path_;
  int fd_ = -1;
  std::uint64_t dataBytes_ = 0;
};

// The 44-byte header of such a file holding `dataBytes` of samples.
void wavHeader(std::uint32_t dataBytes, std::uint8_t out[44]);

}  // namespace rd::audio
