#include "platform/audio/alsa/alsasink.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/audio/alsa/streamprops.h"
#include "platform/audio/libmessages.h"

namespace rd::audio {
namespace {

constexpr unsigned kLatencyMicros = 150000;  // the buffer; a stop drops at most this much
constexpr int kWaitMillis = 20;              // how long a blocked write waits before looking at cancel

void alsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  (void)file;
  (void)line;
  (void)function;
  (void)err;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  libmsg::report("ALSA", libmsg::Level::Error, text);
}

void routeAlsaMessages() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(alsaMessage); });
}

class AlsaSink final : public Sink {
 public:
  AlsaSink(std::string device, snd_pcm_t* pcm) : device_(std::move(device)), pcm_(pcm) {}
  ~AlsaSink() override { snd_pcm_close(pcm_); }
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  std::string name() const override { return "ALSA device \"" + device_ + "\""; }
  bool pacesItself() const override { return true; }

  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
             std::string& error) override {
    auto frames = static_cast<snd_pcm_uframes_t>(size / kBytesPerFrame);
    while (frames > 0 && !cancel) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, frames);
      if (n == -EAGAIN) {
        int rc = snd_pcm_wait(pcm_, kWaitMillis);
        if (rc < 0 && !recover(rc, error)) return false;
        continue;
      }
      if (n < 0) {
        if (!recover(static_cast<int>(n), error)) return false;
        continue;
      }
      data += static_cast<std::size_t>(n) * kBytesPerFrame;
      frames -= static_cast<snd_pcm_uframes_t>(n);
    }
    return true;
  }

  std::int64_t queuedFrames() override {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) return 0;
    return delay;
  }

  // By the delay rather than snd_pcm_drain, which not every plugin offers without blocking.
  void drain(const std::atomic<bool>& cancel) override {
    // A short play may not have filled the buffer far enough to start the stream.
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED && queuedFrames() > 0) snd_pcm_start(pcm_);
    while (!cancel && snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) {
      std::int64_t left = queuedFrames();
      if (left <= 0) break;
      auto millis = std::min<std::int64_t>(10, left * 1000 / kSampleRate + 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(millis));
    }
    discard();
  }

  void discard() override {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }

 private:
  bool recover(int code, std::string& error) {
    if (snd_pcm_recover(pcm_, code, 1) == 0) return true;
    error = libmsg::withLast("the ALSA device \"" + device_ + "\" failed: " + snd_strerror(code), "ALSA");
    return false;
  }

  std::string device_;
  snd_pcm_t* pcm_;
};

}  // namespace

std::unique_ptr<Sink> openAlsaSink(const std::string& device, std::string& error) {
  routeAlsaMessages();
  libmsg::takeLast("ALSA");
  snd_pcm_t* pcm = nullptr;
  int rc;
  {
    StreamProperties named;
    rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  }
  if (rc < 0) {
    error = libmsg::withLast("cannot open the ALSA device \"" + device + "\": " + snd_strerror(rc), "ALSA");
    return nullptr;
  }
  rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels, kSampleRate,
                          1, kLatencyMicros);
  if (rc < 0) {
    error = libmsg::withLast("the ALSA device \"" + device + "\" does not play 16-bit stereo at 44.1 kHz: " +
                                 snd_strerror(rc),
                             "ALSA");
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaSink>(device, pcm);
}

bool alsaBuiltIn() { return true; }

}  // namespace rd::audio
