#include "platform/audio/alsa/alsasink.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/audio/libmessages.h"

namespace rd::audio {
namespace {

// The buffer, in periods the writer and a sound server behind the device wake for: twice a
// second. A stop drops it, and the end of a play is reported while it still sounds.
constexpr unsigned kBufferMicros = 1500000;
constexpr unsigned kPeriodMicros = 500000;
// The stream starts with the first chunk a play writes rather than with a full buffer.
constexpr snd_pcm_uframes_t kStartFrames = 1;
// The tail's drain begins with this much still to be heard: after a play that follows at
// once would have come (the end is reported a few tens of ms before, more on a busy
// machine), and before the stream can run dry.
constexpr int kDrainMillis = 10;
// A wait that nothing ends looks at the stream again after this long.
constexpr int kLongestWaitMillis = 1000;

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

// CD audio in a buffer of three periods: the writer, and a sound server behind the device,
// wake once a period, and the stream starts with the first samples written.
int setUp(snd_pcm_t* pcm) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  unsigned buffer = kBufferMicros, period = kPeriodMicros;
  int rc = 0;
  if ((rc = snd_pcm_hw_params_any(pcm, hw)) < 0 ||
      (rc = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (rc = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE)) < 0 ||
      (rc = snd_pcm_hw_params_set_channels(pcm, hw, kChannels)) < 0 ||
      (rc = snd_pcm_hw_params_set_rate_resample(pcm, hw, 1)) < 0 ||
      (rc = snd_pcm_hw_params_set_rate(pcm, hw, kSampleRate, 0)) < 0 ||
      (rc = snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, nullptr)) < 0 ||
      (rc = snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, nullptr)) < 0 ||
      (rc = snd_pcm_hw_params(pcm, hw)) < 0)
    return rc;
  snd_pcm_uframes_t periodFrames = 0;
  snd_pcm_hw_params_get_period_size(hw, &periodFrames, nullptr);
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  if ((rc = snd_pcm_sw_params_current(pcm, sw)) < 0 ||
      (rc = snd_pcm_sw_params_set_start_threshold(pcm, sw, kStartFrames)) < 0 ||
      (rc = snd_pcm_sw_params_set_avail_min(pcm, sw, periodFrames)) < 0 || (rc = snd_pcm_sw_params(pcm, sw)) < 0)
    return rc;
  return 0;
}

// The PCM set up for CD audio; nullptr, with `error`, when it cannot be.
snd_pcm_t* openPcm(const std::string& device, std::string& error) {
  routeAlsaMessages();
  libmsg::takeLast("ALSA");
  snd_pcm_t* pcm = nullptr;
  int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (rc < 0) {
    error = libmsg::withLast("cannot open the ALSA device \"" + device + "\": " + snd_strerror(rc), "ALSA");
    return nullptr;
  }
  rc = setUp(pcm);
  if (rc < 0) {
    error = libmsg::withLast("the ALSA device \"" + device + "\" does not play 16-bit stereo at 44.1 kHz: " +
                                 snd_strerror(rc),
                             "ALSA");
    snd_pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

class AlsaSink final : public Sink {
 public:
  AlsaSink(std::string device, snd_pcm_t* pcm)
      : device_(std::move(device)), pcm_(pcm), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~AlsaSink() override {
    if (pcm_) snd_pcm_close(pcm_);
    if (wake_ >= 0) ::close(wake_);
  }
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  std::string name() const override { return "ALSA device \"" + device_ + "\""; }
  bool pacesItself() const override { return true; }

  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
             std::string& error) override {
    // A drain closed the stream: the play that follows opens it again.
    if (!pcm_ && !(pcm_ = openPcm(device_, error))) return false;
    auto frames = static_cast<snd_pcm_uframes_t>(size / kBytesPerFrame);
    while (frames > 0 && !cancel) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, frames);
      if (n == -EAGAIN) {
        waitForRoom();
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
    if (!pcm_ || snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) return 0;
    return delay;
  }

  // By the delay while a play may still follow and carry the stream on; then, with a little
  // still to be heard, snd_pcm_drain: a sound server behind the device answers it once it
  // has played everything, while at a delay of 0 it may still hold a few dozen frames
  // (PipeWire's pulse server) that a close would drop.
  void drain(const std::atomic<bool>& cancel) override {
    if (!pcm_) return;
    // A short play may not have filled the buffer far enough to start the stream.
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED && queuedFrames() > 0) snd_pcm_start(pcm_);
    constexpr std::int64_t kDrainFrames = kDrainMillis * kSampleRate / 1000;
    QueueWatch watch;
    while (!cancel && snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) {
      std::int64_t left = queuedFrames();
      if (left <= kDrainFrames || watch.stalled(left, QueueWatch::steadyMillis())) break;
      rest(static_cast<int>((left - kDrainFrames) * 1000 / kSampleRate + 1), cancel);
    }
    if (cancel) return;  // a play follows: the stream runs on
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING && snd_pcm_nonblock(pcm_, 0) == 0) snd_pcm_drain(pcm_);
    // Nothing followed: the device is let go until the next play.
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

  void rest(int millis, const std::atomic<bool>& cancel) override {
    if (cancel) return;
    pollfd fd{wake_, POLLIN, 0};
    if (::poll(&fd, 1, std::min(millis, kLongestWaitMillis)) > 0) clearWake();
  }

  void discard() override {
    if (!pcm_) return;
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }

  void wake() override {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
  }

 private:
  // Waits until the stream has room, it fails, or wake() is called.
  void waitForRoom() {
    int count = snd_pcm_poll_descriptors_count(pcm_);
    fds_.resize(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
    fds_[0] = pollfd{wake_, POLLIN, 0};
    if (count > 0) snd_pcm_poll_descriptors(pcm_, fds_.data() + 1, static_cast<unsigned>(count));
    int rc = ::poll(fds_.data(), fds_.size(), kLongestWaitMillis);
    if (rc <= 0) return;
    if (fds_[0].revents & POLLIN) clearWake();
    // A plugin's descriptors mean what it says they mean; asking also clears them.
    unsigned short events = 0;
    if (count > 0) snd_pcm_poll_descriptors_revents(pcm_, fds_.data() + 1, static_cast<unsigned>(count), &events);
  }

  void clearWake() {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(wake_, &count, sizeof count);
  }

  bool recover(int code, std::string& error) {
    if (snd_pcm_recover(pcm_, code, 1) == 0) return true;
    error = libmsg::withLast("the ALSA device \"" + device_ + "\" failed: " + snd_strerror(code), "ALSA");
    return false;
  }

  std::string device_;
  snd_pcm_t* pcm_;  // nullptr once a drain let the device go
  int wake_;
  std::vector<pollfd> fds_;
};

}  // namespace

std::unique_ptr<Sink> openAlsaSink(const std::string& device, std::string& error) {
  snd_pcm_t* pcm = openPcm(device, error);
  if (!pcm) return nullptr;
  return std::make_unique<AlsaSink>(device, pcm);
}

bool alsaBuiltIn() { return true; }

}  // namespace rd::audio
