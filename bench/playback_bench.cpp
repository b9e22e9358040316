// The cost of playing from a disc image, paced by the real clock: CPU time and peak memory
// of the whole playback path (libcdio reads, the playback thread, the pacing, the sink)
// against straight sector reads of the same audio, and the gap between the last sample of
// one track and the first of the next when each play starts from the previous one's end
// report, as Normal mode does. Then the same chain into a stand-in for a sound card that
// buffers 1.5 s on the real clock: how long each hand-over takes (the end report posted to
// the first samples of the next play written), what was still to be heard then, and how
// far ahead of the boundary's sound the report reached the UI thread (where the display
// moves). Run it beside a load (ctest -j15) to see the margin grow.
//
//   rondisk-bench-playback [--seconds N] [--changes K]
//
// N seconds of playback (60 by default), K track changes (5 by default).
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "measure.h"
#include "platform/audio/null/nullsink.h"
#include "platform/base/clock.h"
#include "platform/base/mainthread.h"
#include "platform/mci/drives/cdio/cdiodrive.h"
#include "platform/mci/drives/cdio/handle.h"

namespace {

namespace fs = std::filesystem;
using rd::mci::Frame;
using Steady = std::chrono::steady_clock;

constexpr Frame kChangeTrackSectors = 75;  // the tracks of the gap measurement: 1 s each

struct Options {
  int seconds = 60;
  int changes = 5;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--seconds" || a == "--changes") && i + 1 < argc) {
      int v = std::atoi(argv[++i]);
      if (v < 1) return false;
      (a == "--seconds" ? o.seconds : o.changes) = v;
    } else {
      return false;
    }
  }
  return true;
}

// One long track for the cost, then short ones for the track changes.
fs::path writeImage(const fs::path& dir, const Options& o) {
  std::ofstream bin(dir / "bench.bin", std::ios::binary);
  std::vector<char> sector(2352);
  std::uint32_t total = static_cast<std::uint32_t>(o.seconds) * 75 + static_cast<std::uint32_t>(o.changes + 1) * kChangeTrackSectors;
  for (std::uint32_t s = 0; s < total; ++s) {
    for (std::size_t i = 0; i < sector.size(); ++i) sector[i] = static_cast<char>((s * 31 + i * 7) & 0xFF);
    bin.write(sector.data(), static_cast<std::streamsize>(sector.size()));
  }
  std::ofstream cue(dir / "bench.cue");
  cue << "FILE \"bench.bin\" BINARY\n";
  std::uint32_t at = 0;
  for (int t = 0; t < o.changes + 2; ++t) {
    char line[96];
    std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02u:%02u:%02u\n", t + 1, at / 4500, at / 75 % 60, at % 75);
    cue << line;
    at += t == 0 ? static_cast<std::uint32_t>(o.seconds) * 75 : kChangeTrackSectors;
  }
  return dir / "bench.cue";
}

// The UI thread's loop for the drive's end reports.
class Loop {
 public:
  Loop() { install(); }
  ~Loop() { rd::mainthread::setWaker(nullptr); }
  void install() {
    rd::mainthread::setWaker([this] { wake(); });
  }
  void wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    cv_.notify_all();
  }
  template <typename Done>
  void runUntil(Done done) {
    for (;;) {
      rd::mainthread::runPending();
      if (done()) return;
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::milliseconds(200), [this] { return woken_; });
      woken_ = false;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
};

// When each play's samples arrived, written by the playback thread, read after the plays.
struct Timings {
  struct Span {
    Steady::time_point first{};
    double seconds = 0;  // of samples written
    bool any = false;
  };
  std::atomic<int> play{0};
  std::vector<Span> spans = std::vector<Span>(64);
};

// The null sink, noting the times.
class TimingSink final : public rd::audio::Sink {
 public:
  explicit TimingSink(Timings& t) : t_(t) {}
  std::string name() const override { return "null (timed)"; }
  bool write(const std::uint8_t*, std::size_t size, const std::atomic<bool>&, std::string&) override {
    auto now = Steady::now();
    Timings::Span& s = t_.spans[static_cast<std::size_t>(t_.play.load())];
    if (!s.any) s.first = now;
    s.any = true;
    s.seconds += static_cast<double>(size) / (44100.0 * 4);
    return true;
  }

 private:
  Timings& t_;
};

bench::Cost straightReads(const fs::path& cue, const Options& o) {
  bench::Measure m;
  std::string error;
  auto handle = rd::mci::cdio::Handle::open(cue.string(), error);
  if (!handle) {
    std::fprintf(stderr, "rondisk-bench-playback: %s\n", error.c_str());
    std::exit(1);
  }
  std::vector<std::uint8_t> buffer(5 * 2352);
  const std::int32_t sectors = o.seconds * 75;
  for (std::int32_t lsn = 0; lsn < sectors; lsn += 5)
    handle->readAudio(lsn, static_cast<std::uint32_t>(std::min(5, sectors - lsn)), buffer.data());
  return m.stop();
}

// The disc image's drive with its table of contents, or the bench ends.
std::shared_ptr<rd::mci::CdioDrive> openDrive(const fs::path& cue, const rd::mci::CdioDriveOptions& options) {
  std::string error;
  auto drive = rd::mci::CdioDrive::open(cue.string(), options, error);
  if (!drive || !drive->tableOfContents()) {
    std::fprintf(stderr, "rondisk-bench-playback: %s\n", error.c_str());
    std::exit(1);
  }
  return drive;
}

bench::Cost wholePath(const fs::path& cue, const Options& o, Loop& loop) {
  bench::Measure m;
  rd::mci::CdioDriveOptions options;
  options.openSink = [](std::string&) { return std::make_unique<rd::audio::NullSink>(); };
  auto drive = openDrive(cue, options);
  bool ended = false;
  Frame from = 150, to = 150 + static_cast<Frame>(o.seconds) * 75;
  if (drive->play(from, to, [&](rd::mci::PlayEnd) {
        drive->release();
        ended = true;
      }) != 0) {
    std::fprintf(stderr, "rondisk-bench-playback: the play was refused\n");
    std::exit(1);
  }
  loop.runUntil([&] { return ended; });
  return m.stop();
}

// A sound card's buffer on the real clock: what is written sounds on at 44.1 kHz; a write
// waits while 1.5 s is held. Notes each play's first write and what was left to hear then.
class CardSink final : public rd::audio::Sink {
 public:
  struct First {
    Steady::time_point at{};
    double leftSeconds = 0;  // of the play before, still to be heard
  };
  std::string name() const override { return "card (timed)"; }
  bool pacesItself() const override { return true; }
  bool write(const std::uint8_t*, std::size_t size, const std::atomic<bool>& cancel, std::string&) override {
    std::unique_lock lock(mutex_);
    auto frames = static_cast<double>(size / 4);
    if (newPlay_) {
      newPlay_ = false;
      firsts.push_back({Steady::now(), queued(Steady::now()) / 44100.0});
    }
    while (frames > 0 && !cancel) {
      auto now = Steady::now();
      double room = kHeld - queued(now);
      if (room <= 0) {
        cv_.wait_for(lock, std::chrono::milliseconds(20));
        continue;
      }
      double take = std::min(room, frames);
      double q = queued(now);
      if (q <= 0 && written_ > 0) ++underruns;
      held_ = q + take;
      at_ = now;
      written_ += take;
      frames -= take;
    }
    return true;
  }
  std::int64_t queuedFrames() override {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(queued(Steady::now()));
  }
  void rest(int millis, const std::atomic<bool>& cancel) override {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::milliseconds(millis), [&] { return cancel.load(); });
  }
  void drain(const std::atomic<bool>& cancel) override {
    std::unique_lock lock(mutex_);
    while (!cancel && queued(Steady::now()) > 0) cv_.wait_for(lock, std::chrono::milliseconds(5));
  }
  void discard() override {
    std::lock_guard lock(mutex_);
    held_ = 0;
  }
  void wake() override { cv_.notify_all(); }
  // The bench's UI thread, before each play of the chain.
  void playStarts() {
    std::lock_guard lock(mutex_);
    newPlay_ = true;
  }

  std::vector<First> firsts;
  int underruns = 0;  // the buffer ran out between two writes

 private:
  static constexpr double kHeld = 1.5 * 44100;
  double queued(Steady::time_point now) const {
    return std::max(0.0, held_ - std::chrono::duration<double>(now - at_).count() * 44100);
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  double held_ = 0, written_ = 0;
  Steady::time_point at_{};
  bool newPlay_ = false;
};

struct HandOvers {
  std::vector<double> takes, lefts, leads;  // ms
  int underruns = 0;
};

HandOvers handOvers(const fs::path& cue, const Options& o, Loop& loop) {
  CardSink* card = nullptr;
  rd::mci::CdioDriveOptions options;
  options.openSink = [&card](std::string&) {
    auto sink = std::make_unique<CardSink>();
    card = sink.get();
    return sink;
  };
  auto drive = openDrive(cue, options);
  auto toc = drive->tableOfContents();
  // The drive posts nothing but its end reports: the waker sees each one posted.
  std::vector<Steady::time_point> posted, handled;
  std::mutex postedMutex;
  rd::mainthread::setWaker([&] {
    {
      std::lock_guard lock(postedMutex);
      posted.push_back(Steady::now());
    }
    loop.wake();
  });
  int track = 2, last = 2 + o.changes;
  bool done = false;
  std::function<void(rd::mci::PlayEnd)> next = [&](rd::mci::PlayEnd how) {
    handled.push_back(Steady::now());
    drive->release();
    if (how != rd::mci::PlayEnd::Reached || track == last) {
      done = true;
      return;
    }
    ++track;
    card->playStarts();
    drive->play(toc->track(track)->start, toc->trackEnd(track), next);
  };
  drive->play(toc->track(track)->start, toc->trackEnd(track), next);
  loop.runUntil([&] { return done; });
  drive->stop();
  HandOvers h;
  std::lock_guard lock(postedMutex);
  for (std::size_t i = 0; i < card->firsts.size() && i < posted.size() && i < handled.size(); ++i) {
    const CardSink::First& f = card->firsts[i];
    h.takes.push_back(1000 * std::chrono::duration<double>(f.at - posted[i]).count());
    h.lefts.push_back(1000 * f.leftSeconds);
    // The boundary sounds once what was left when the next play wrote has been heard.
    h.leads.push_back(1000 * (std::chrono::duration<double>(handled[i] - f.at).count() - f.leftSeconds));
  }
  h.underruns = card->underruns;
  drive.reset();
  rd::mainthread::setWaker(nullptr);
  loop.install();
  return h;
}

std::vector<double> trackChanges(const fs::path& cue, const Options& o, Loop& loop) {
  Timings timings;
  rd::mci::CdioDriveOptions options;
  options.openSink = [&timings](std::string&) { return std::make_unique<TimingSink>(timings); };
  auto drive = openDrive(cue, options);
  auto toc = drive->tableOfContents();
  int track = 2, last = 2 + o.changes;
  bool done = false;
  std::function<void(rd::mci::PlayEnd)> next = [&](rd::mci::PlayEnd how) {
    drive->release();  // as the device does with the report of its play
    if (how != rd::mci::PlayEnd::Reached || track == last) {
      done = true;
      return;
    }
    ++track;
    timings.play = track - 2;
    drive->play(toc->track(track)->start, toc->trackEnd(track), next);
  };
  timings.play = 0;
  drive->play(toc->track(track)->start, toc->trackEnd(track), next);
  loop.runUntil([&] { return done; });
  std::vector<double> gaps;
  for (int i = 0; i < o.changes; ++i) {
    const auto& a = timings.spans[static_cast<std::size_t>(i)];
    const auto& b = timings.spans[static_cast<std::size_t>(i + 1)];
    if (!a.any || !b.any) continue;
    // Paced on the clock, a play sounds from its first write for as long as its samples last.
    gaps.push_back(std::chrono::duration<double>(b.first - a.first).count() - a.seconds);
  }
  return gaps;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: rondisk-bench-playback [--seconds N] [--changes K]\n");
    return 2;
  }
  o.changes = std::min(o.changes, 60);
  char pattern[] = "/tmp/rondisk-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  fs::path dir = pattern;
  rd::setClock(std::make_unique<rd::SystemClock>());
  Loop loop;

  fs::path cue = writeImage(dir, o);
  double baseline = bench::residentMegabytes("VmRSS");
  bench::Cost reads = straightReads(cue, o);
  bench::Cost path = wholePath(cue, o, loop);
  std::vector<double> gaps = trackChanges(cue, o, loop);
  HandOvers handOver = handOvers(cue, o, loop);
  std::error_code ec;
  fs::remove_all(dir, ec);

  std::printf("Playback of %d s of audio from a CUE/BIN image, paced by the system clock, into the null sink\n", o.seconds);
  std::printf("%-24s %9s %9s %12s %14s\n", "", "wall s", "CPU s", "CPU / wall", "peak RSS MB");
  auto row = [&](const char* name, const bench::Cost& c) {
    std::printf("%-24s %9.3f %9.4f %11.3f%% %9.1f (+%.1f)%s\n", name, c.wallSeconds, c.cpuSeconds,
                100.0 * c.cpuSeconds / std::max(c.wallSeconds, 1e-9), c.peakMegabytes, c.peakMegabytes - baseline,
                c.peakIsPhaseOnly ? "" : " [process peak]");
  };
  row("straight image reads", reads);
  row("whole playback path", path);
  std::printf("%-24s %9s %8.1fx %12s %13.2fx\n", "path / reads", "", path.cpuSeconds / std::max(reads.cpuSeconds, 1e-9), "",
              path.peakMegabytes / std::max(reads.peakMegabytes, 1e-9));
  if (gaps.empty()) {
    std::printf("track-to-track gap: not measured\n");
  } else {
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("track-to-track gap (end report -> next play, %zu changes): median %.2f ms, max %.2f ms\n", sorted.size(),
                1000 * sorted[sorted.size() / 2], 1000 * sorted.back());
  }
  auto stats = [](std::vector<double> v, const char* what) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    std::printf("  %-44s median %7.2f ms, min %7.2f, max %7.2f\n", what, v[v.size() / 2], v.front(), v.back());
  };
  std::printf("hand-over into a buffering card, %zu changes, %d underruns:\n", handOver.takes.size(), handOver.underruns);
  stats(handOver.takes, "end report posted -> next play's first write");
  stats(handOver.lefts, "still to be heard at that write");
  stats(handOver.leads, "report on the UI thread against the boundary");
  return 0;
}
