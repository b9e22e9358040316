#include "platform/audio/pulse/pulsesink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/pcm.h"
#include "platform/audio/pulse/library.h"
#include "platform/audio/streamnames.h"
#include "platform/audio/streamvolume.h"

namespace rd::audio {
namespace {

constexpr std::uint32_t bytesOf(unsigned millis) {
  return static_cast<std::uint32_t>(kSampleRate / 1000 * millis * kBytesPerFrame);
}

// The server holds 1.5 s and asks for more once half a second has been played: the writer
// and the server wake twice a second. A stop flushes it.
constexpr std::uint32_t kBufferBytes = bytesOf(1500);
constexpr std::uint32_t kRequestBytes = bytesOf(500);
// The stream starts with the first chunk a play writes, and again after a flush.
constexpr std::uint32_t kStartBytes = 5 * kBytesPerSector;
// The tail's drain begins with this much still to be heard: after a play that follows at
// once would have come (the end is reported a few tens of ms before, more on a busy
// machine), and before the stream can run dry.
constexpr int kDrainMillis = 10;
// How often the count of what the server holds is brought up to date.
constexpr int kTimingMillis = 250;
// A server that takes the connection or the stream and never says it is ready (PipeWire
// without its session manager) must not hold the player: the sound fails instead.
constexpr auto kAnswerWithin = std::chrono::seconds(3);
// A rest that nothing ends looks at the stream again after this long.
constexpr int kLongestRestMillis = 1000;

class PulseSink final : public Sink, public streamvolume::Source {
 public:
  PulseSink(const pulse::Library& pa, std::string server)
      : pa_(pa), server_(std::move(server)), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~PulseSink() override {
    streamvolume::detach(this);
    if (loop_) pa_.pa_threaded_mainloop_stop(loop_);
    if (stream_) closeStream();
    if (context_) {
      pa_.pa_context_disconnect(context_);
      pa_.pa_context_unref(context_);
    }
    if (loop_) pa_.pa_threaded_mainloop_free(loop_);
    if (wake_ >= 0) ::close(wake_);
  }
  PulseSink(const PulseSink&) = delete;
  PulseSink& operator=(const PulseSink&) = delete;

  // Connects to the server and opens the stream; false, with `error`, when it cannot.
  bool connect(std::string& error) {
    if (!(loop_ = pa_.pa_threaded_mainloop_new())) return failed("cannot start libpulse's thread", error);
    pa_proplist* props = properties();
    context_ = pa_.pa_context_new_with_proplist(pa_.pa_threaded_mainloop_get_api(loop_), streamnames::kApplication, props);
    pa_.pa_proplist_free(props);
    if (!context_) return failed("cannot make a PulseAudio context", error);
    pa_.pa_context_set_state_callback(context_, &PulseSink::signalled, this);
    if (pa_.pa_context_connect(context_, server_.empty() ? nullptr : server_.c_str(), PA_CONTEXT_NOAUTOSPAWN,
                               nullptr) < 0)
      return failed(serverError("no sound server answers"), error);
    if (pa_.pa_threaded_mainloop_start(loop_) < 0) return failed("cannot start libpulse's thread", error);
    Lock lock(*this);
    auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
    for (;;) {
      pa_context_state_t state = pa_.pa_context_get_state(context_);
      if (state == PA_CONTEXT_READY) break;
      if (!PA_CONTEXT_IS_GOOD(state)) return failed(serverError("no sound server answers"), error);
      if (!waitUntil(deadline)) return failed(unanswered("does not answer"), error);
    }
    // A mixer's change of the stream's volume comes as an event on this context.
    pa_.pa_context_set_subscribe_callback(context_, &PulseSink::subscribed, this);
    unref(pa_.pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    return openStream(error);
  }

  std::string name() const override { return server_.empty() ? "the sound server" : "the sound server " + server_; }
  bool pacesItself() const override { return true; }

  bool write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
             std::string& error) override {
    Lock lock(*this);
    // A drain closed the stream: the play that follows opens it again.
    if (!stream_ && !openStream(error)) return false;
    while (size > 0 && !cancel) {
      if (!PA_STREAM_IS_GOOD(pa_.pa_stream_get_state(stream_))) return failed(serverError("the sound server failed"), error);
      std::size_t room = pa_.pa_stream_writable_size(stream_);
      if (room == static_cast<std::size_t>(-1)) return failed(serverError("the sound server failed"), error);
      room -= room % kBytesPerFrame;
      if (room == 0) {
        pa_.pa_threaded_mainloop_wait(loop_);  // the server's request, a failure, or wake()
        continue;
      }
      std::size_t n = std::min(room, size);
      if (pa_.pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return failed(serverError("the sound server failed"), error);
      data += n;
      size -= n;
    }
    return true;
  }

  // The server's own count: what it holds and what its sink has not played yet, from its
  // last timing report and the clock since. A new report is asked for at most every
  // kTimingMillis, rather than libpulse's ten a second, so that its thread sleeps too.
  std::int64_t queuedFrames() override {
    Lock lock(*this);
    if (!stream_) return 0;
    auto now = std::chrono::steady_clock::now();
    if (now - timed_ >= std::chrono::milliseconds(kTimingMillis)) askTiming(now);
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_.pa_stream_get_latency(stream_, &usec, &negative) < 0 || negative) return 0;
    return static_cast<std::int64_t>(usec * kSampleRate / 1000000);
  }

  void rest(int millis, const std::atomic<bool>& cancel) override {
    if (cancel) return;
    pollfd fd{wake_, POLLIN, 0};
    if (::poll(&fd, 1, std::min(millis, kLongestRestMillis)) > 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] ssize_t n = ::read(wake_, &count, sizeof count);
    }
  }

  // By the latency while a play may still follow and carry the stream on; then, with a
  // little still to be heard, the server's drain, which answers once its sink has played
  // the last sample (at a latency of 0 PipeWire's may still hold a few dozen frames).
  void drain(const std::atomic<bool>& cancel) override {
    {
      Lock lock(*this);
      if (!stream_) return;
      // A play shorter than the start may not have started the stream.
      unref(pa_.pa_stream_trigger(stream_, nullptr, nullptr));
    }
    constexpr std::int64_t kDrainFrames = kDrainMillis * kSampleRate / 1000;
    QueueWatch watch;
    for (std::int64_t left; !cancel && (left = queuedFrames()) > kDrainFrames && !watch.stalled(left, QueueWatch::steadyMillis());)
      rest(static_cast<int>((left - kDrainFrames) * 1000 / kSampleRate + 1), cancel);
    if (cancel) return;  // a play follows: the stream runs on
    Lock lock(*this);
    if (pa_operation* op = pa_.pa_stream_drain(stream_, &PulseSink::succeeded, this)) {
      while (pa_.pa_operation_get_state(op) == PA_OPERATION_RUNNING && PA_STREAM_IS_GOOD(pa_.pa_stream_get_state(stream_)))
        pa_.pa_threaded_mainloop_wait(loop_);
      pa_.pa_operation_unref(op);
    }
    // Nothing followed: the stream goes until the next play.
    closeStream();
  }

  void discard() override {
    Lock lock(*this);
    if (stream_) unref(pa_.pa_stream_flush(stream_, nullptr, nullptr));
  }

  // From the media controls: the loudest channel to `linear`, the balance as the mixer left
  // it. The server's change event reports the new volume.
  void setVolume(double linear) override {
    Lock lock(*this);
    if (!stream_ || index_ == PA_INVALID_INDEX) return;
    pa_volume_t to = pa_.pa_sw_volume_from_linear(linear);
    pa_cvolume volume;
    if (volumeKnown_) {
      volume = volume_;
      pa_.pa_cvolume_scale(&volume, to);
    } else {
      pa_.pa_cvolume_set(&volume, kChannels, to);
    }
    unref(pa_.pa_context_set_sink_input_volume(context_, index_, &volume, nullptr, nullptr));
  }

  void wake() override {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    Lock lock(*this);
    pa_.pa_threaded_mainloop_signal(loop_, 0);
  }

 private:
  class Lock {
   public:
    explicit Lock(PulseSink& sink) : sink_(sink) { sink_.pa_.pa_threaded_mainloop_lock(sink_.loop_); }
    ~Lock() { sink_.pa_.pa_threaded_mainloop_unlock(sink_.loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    PulseSink& sink_;
  };

  static void signalled(pa_context*, void* self) { static_cast<PulseSink*>(self)->signal(); }
  static void streamSignalled(pa_stream*, void* self) { static_cast<PulseSink*>(self)->signal(); }
  static void requested(pa_stream*, std::size_t, void* self) { static_cast<PulseSink*>(self)->signal(); }
  static void succeeded(pa_stream*, int, void* self) { static_cast<PulseSink*>(self)->signal(); }
  static void timedOut(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    static_cast<PulseSink*>(self)->signal();
  }
  void signal() { pa_.pa_threaded_mainloop_signal(loop_, 0); }

  // libpulse's thread, its lock held.
  static void subscribed(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT &&
        (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE && index == sink->index_)
      sink->askVolume();
  }
  static void inputInfo(pa_context*, const pa_sink_input_info* info, int, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    // A late answer about a stream that has closed since is not this one's.
    if (!info || !sink->stream_ || info->index != sink->index_) return;
    sink->volume_ = info->volume;
    sink->volumeKnown_ = true;
    streamvolume::report(sink->pa_.pa_sw_volume_to_linear(sink->pa_.pa_cvolume_max(&info->volume)));
  }
  // Lock held.
  void askVolume() { unref(pa_.pa_context_get_sink_input_info(context_, index_, &PulseSink::inputInfo, this)); }

  // The names a mixer shows, PipeWire's node name among them: its pulse server takes them
  // from the property list.
  pa_proplist* properties() const {
    using namespace streamnames;
    pa_proplist* props = pa_.pa_proplist_new();
    const char* const pairs[][2] = {{PA_PROP_APPLICATION_NAME, kApplication}, {PA_PROP_APPLICATION_ID, kApplicationId},
                                    {PA_PROP_APPLICATION_ICON_NAME, kIcon},    {PA_PROP_MEDIA_NAME, kStream},
                                    {PA_PROP_MEDIA_ROLE, kPulseRole},          {"node.name", kStream}};
    for (const auto& pair : pairs) pa_.pa_proplist_sets(props, pair[0], pair[1]);
    return props;
  }

  // Lock held.
  bool openStream(std::string& error) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kSampleRate, kChannels};
    pa_proplist* props = properties();
    stream_ = pa_.pa_stream_new_with_proplist(context_, streamnames::kStream, &spec, nullptr, props);
    pa_.pa_proplist_free(props);
    if (!stream_) return failed(serverError("the sound server refused the stream"), error);
    pa_.pa_stream_set_state_callback(stream_, &PulseSink::streamSignalled, this);
    pa_.pa_stream_set_write_callback(stream_, &PulseSink::requested, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = kBufferBytes;
    attr.prebuf = kStartBytes;
    attr.minreq = kRequestBytes;
    attr.fragsize = static_cast<std::uint32_t>(-1);
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
    if (pa_.pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
      closeStream();
      return failed(serverError("the sound server refused the stream"), error);
    }
    auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
    for (;;) {
      pa_stream_state_t state = pa_.pa_stream_get_state(stream_);
      if (state == PA_STREAM_READY) {
        askTiming(std::chrono::steady_clock::now());  // for the first count
        index_ = pa_.pa_stream_get_index(stream_);
        askVolume();
        return true;
      }
      if (!PA_STREAM_IS_GOOD(state)) {
        std::string why = serverError("the sound server refused the stream");
        closeStream();
        return failed(why, error);
      }
      if (!waitUntil(deadline)) {
        closeStream();
        return failed(unanswered("does not start the stream"), error);
      }
    }
  }

  // Lock held. Waits for libpulse's signal, or until `deadline`: false once it has passed.
  bool waitUntil(std::chrono::steady_clock::time_point deadline) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    pa_mainloop_api* api = pa_.pa_threaded_mainloop_get_api(loop_);
    timeval at{};
    ::gettimeofday(&at, nullptr);
    auto micros = at.tv_usec + std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    at.tv_sec += static_cast<time_t>(micros / 1000000);
    at.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    pa_time_event* timer = api->time_new(api, &at, &PulseSink::timedOut, this);
    pa_.pa_threaded_mainloop_wait(loop_);
    if (timer) api->time_free(timer);
    return true;
  }

  std::string unanswered(const std::string& what) const {
    return "the sound server" + (server_.empty() ? "" : " " + server_) + " " + what + " within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kAnswerWithin).count()) +
           " seconds";
  }

  void closeStream() {
    index_ = PA_INVALID_INDEX;
    volumeKnown_ = false;
    streamvolume::report(std::nullopt);
    pa_.pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_.pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_.pa_stream_disconnect(stream_);
    pa_.pa_stream_unref(stream_);
    stream_ = nullptr;
  }

  // Lock held.
  void askTiming(std::chrono::steady_clock::time_point now) {
    timed_ = now;
    unref(pa_.pa_stream_update_timing_info(stream_, nullptr, nullptr));
  }

  void unref(pa_operation* op) {
    if (op) pa_.pa_operation_unref(op);
  }

  std::string serverError(const std::string& what) const {
    std::string where = server_.empty() ? "" : " " + server_;
    return what + where + ": " + pa_.pa_strerror(pa_.pa_context_errno(context_));
  }

  static bool failed(const std::string& why, std::string& error) {
    error = why;
    return false;
  }

  const pulse::Library& pa_;
  std::string server_;
  int wake_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;  // nullptr once a drain let it go
  std::uint32_t index_ = PA_INVALID_INDEX;  // the stream's sink input on the server
  pa_cvolume volume_{};                     // its volume, as the server last said
  bool volumeKnown_ = false;
  std::chrono::steady_clock::time_point timed_;  // when a timing report was last asked for
};

}  // namespace

std::unique_ptr<Sink> openPulseSink(const std::string& server, std::string& error) {
  const pulse::Library* pa = pulse::library(error);
  if (!pa) return nullptr;
  auto sink = std::make_unique<PulseSink>(*pa, server);
  if (!sink->connect(error)) return nullptr;
  streamvolume::attach(sink.get());
  return sink;
}

}  // namespace rd::audio
