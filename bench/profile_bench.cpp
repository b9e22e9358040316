// The catalogue's cost: LoadDiscInfo's three reads and CD Info's OK, three writes, on
// cdplayer.ini files of 0, 5,000 and 50,000 discs of 16 lines each (LoadDiscInfo and OK
// against one safe replace also at 200,000), with the profile functions as the program
// calls them. The disc looked up is the last one of the file.
// Counters: file_mb, the file's size; first_read_ms, LoadDiscInfo when nothing is kept
// yet; peak_above_mb, the highest resident size above the one before the file was read.
//
//   rondisk-bench-profile [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "measure.h"
#include "platform/api/kernel.h"
#include "platform/base/environment.h"
#include "platform/base/mainthread.h"
#include "platform/kernel/paths.h"
#include "platform/profile/burst.h"
#include "platform/profile/filestore.h"

namespace {

namespace fs = std::filesystem;

const char* const kGenres[] = {"Rock", "Jazz", "Classical", "Pop", "Blues", "Folk"};

std::string discId(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "%X", 0x1C0F5A3u + static_cast<unsigned>(n) * 7919u);
  return id;
}

// A catalogue as the program and CD Player leave it: a header and 15 lines per disc, put
// out at once as the program's replace of the file writes it (a file written in small
// pieces sits in the page cache in small folios, which read two to three times slower).
fs::path writeCatalogue(int discs) {
  static fs::path dir;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "rondisk-bench-profile-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    // Catalogues of 70 MB: none is left behind.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(dir, ec);
    });
    rd::Environment e = rd::environment();
    e.windowsDir = dir.string();
    rd::setEnvironment(e);
    rd::paths::reset();
  }
  fs::path file = dir / "cdplayer.ini";
  std::ostringstream text;
  for (int d = 0; d < discs; ++d) {
    text << "[" << discId(d) << "]\r\nEntryType=1\r\nartist=The Artist of Disc " << d << "\r\ntitle=Album Number "
         << d << "\r\nnumtracks=11\r\nGenre=" << kGenres[d % 6] << "\r\n";
    for (int t = 0; t < 10; ++t) text << t << "=Song " << t + 1 << " of disc " << d << "\r\n";
  }
  if (rd::profile::store::replaceFile(file, text.str()) != 0) std::abort();
  return file;
}

void loadDiscInfo(const std::string& id) {
  char value[255];
  GetPrivateProfileStringA(id.c_str(), "title", "none", value, 255, "cdplayer.ini");
  benchmark::DoNotOptimize(value);
  GetPrivateProfileStringA(id.c_str(), "artist", "none", value, 255, "cdplayer.ini");
  GetPrivateProfileStringA(id.c_str(), "Genre", "Rock", value, 255, "cdplayer.ini");
  benchmark::DoNotOptimize(value);
}

void forgetKept() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, "cdplayer.ini"); }

// The memory a figure's first run took: the allocator keeps what the runs before freed, so
// that the later runs of a benchmark take nothing more from the system.
double firstOf(const std::string& what, int discs, double value) {
  static std::map<std::string, double> first;
  return first.try_emplace(what + std::to_string(discs), value).first->second;
}

double millisSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A catalogue of the benchmark's number of discs, written afresh and not yet read, its
// last disc the one asked for, and the memory the process held before it is read.
struct FreshCatalogue {
  explicit FreshCatalogue(const benchmark::State& state)
      : discs(static_cast<int>(state.range(0))), file(writeCatalogue(discs)), id(discId(discs > 0 ? discs - 1 : 0)) {
    forgetKept();
    baseline = bench::residentMegabytes("VmRSS");
  }
  // The counters every catalogue figure has: its size, and the memory `peak` saw above
  // the baseline.
  void report(benchmark::State& state, const std::string& what, const bench::Measure& peak) const {
    state.counters["peak_above_mb"] = firstOf(what, discs, peak.stop().peakMegabytes - baseline);
    state.counters["file_mb"] = static_cast<double>(fs::file_size(file)) / 1e6;
  }

  int discs;
  fs::path file;
  std::string id;
  double baseline = 0;
};

void BM_LoadDiscInfo(benchmark::State& state) {
  FreshCatalogue catalogue(state);
  bench::Measure peak;
  auto t0 = std::chrono::steady_clock::now();
  loadDiscInfo(catalogue.id);
  state.counters["first_read_ms"] = millisSince(t0);
  catalogue.report(state, "load", peak);
  for (auto _ : state) loadDiscInfo(catalogue.id);
}
BENCHMARK(BM_LoadDiscInfo)->Arg(0)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_CdInfoOk(benchmark::State& state) {
  FreshCatalogue catalogue(state);
  const std::string& id = catalogue.id;
  bench::Measure peak;
  loadDiscInfo(id);  // the player has read the disc's entry before the dialog opens
  int round = 0;
  for (auto _ : state) {
    // Values that differ each time, so that every write changes the file.
    std::string n = std::to_string(round++ % 2);
    WritePrivateProfileStringA(id.c_str(), "title", ("Album Number " + n).c_str(), "cdplayer.ini");
    WritePrivateProfileStringA(id.c_str(), "artist", ("The Artist " + n).c_str(), "cdplayer.ini");
    WritePrivateProfileStringA(id.c_str(), "Genre", kGenres[round % 6], "cdplayer.ini");
    loadDiscInfo(id);  // the reload after the dialog, which puts the burst on the disk
  }
  catalogue.report(state, "ok", peak);
}
BENCHMARK(BM_CdInfoOk)->Arg(0)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// CD Info's OK as the player makes it (three writes, then the reload that reads the entry
// again) against its floor, one safe replace of a file of the same bytes beside it
// (temporary file, fsync, rename, folder fsync), each timed in every round, side by side.
// Each OK comes a while after the disc's entry was read, as a user in the dialog keeps it.
// Counters (medians): ok_ms, replace_ms and ok_per_replace; each_write_ms and its ratio, the
// same OK with the file replaced after each write, as before the writes of a burst went
// together; ok_flush_ms and ok_reload_ms, the OK in its two parts, the writes put on the
// disk at once and the reload after them.
void BM_OkAgainstSafeReplace(benchmark::State& state) {
  FreshCatalogue catalogue(state);
  const std::string& id = catalogue.id;
  const fs::path floor = catalogue.file.parent_path() / "floor.ini";
  std::string bytes;
  rd::profile::store::readFile(catalogue.file, bytes);
  std::vector<double> ok, eachWrite, replace, flushed, reload;
  int round = 0;
  auto dialogTime = [&] {
    rd::mainthread::runPending();  // the dialog's message loop looks for work
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loadDiscInfo(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  auto okWith = [&](bool flushEach, bool split = false) {
    std::string n = std::to_string(round++ % 2);
    const std::pair<const char*, std::string> values[] = {
        {"title", "Album Number " + n}, {"artist", "The Artist " + n}, {"Genre", kGenres[round % 6]}};
    auto t0 = std::chrono::steady_clock::now();
    for (const auto& [key, value] : values) {
      WritePrivateProfileStringA(id.c_str(), key, value.c_str(), "cdplayer.ini");
      if (flushEach) WritePrivateProfileStringA(nullptr, nullptr, nullptr, "cdplayer.ini");
    }
    if (split) {
      // As the reload's first read puts the burst on the disk (the all-NULL call would also
      // forget what the flush kept).
      std::lock_guard lock(rd::profile::burst::callMutex());
      rd::profile::burst::flush();
      flushed.push_back(millisSince(t0));
      t0 = std::chrono::steady_clock::now();
    }
    loadDiscInfo(id);
    if (split) reload.push_back(millisSince(t0));
    return millisSince(t0);
  };
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (rd::profile::store::replaceFile(floor, bytes) != 0) state.SkipWithError("replace failed");
    replace.push_back(millisSince(t0));
    dialogTime();
    ok.push_back(okWith(false));
    dialogTime();
    eachWrite.push_back(okWith(true));
    dialogTime();
    okWith(false, true);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["ok_ms"] = median(ok);
  state.counters["replace_ms"] = median(replace);
  state.counters["ok_per_replace"] = median(ok) / median(replace);
  state.counters["each_write_ms"] = median(eachWrite);
  state.counters["each_write_per_replace"] = median(eachWrite) / median(replace);
  state.counters["ok_flush_ms"] = median(flushed);
  state.counters["ok_reload_ms"] = median(reload);
  state.counters["file_mb"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_OkAgainstSafeReplace)->Arg(0)->Arg(50000)->Arg(200000)->Iterations(7)->Unit(benchmark::kMillisecond);

// The single calls, each on its own.
void BM_GetPrivateProfileString(benchmark::State& state) {
  int discs = static_cast<int>(state.range(0));
  writeCatalogue(discs);
  std::string id = discId(discs / 2);
  char value[255];
  for (auto _ : state) {
    GetPrivateProfileStringA(id.c_str(), "title", "none", value, 255, "cdplayer.ini");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetPrivateProfileString)->Arg(0)->Arg(5000)->Arg(50000);

void BM_GetPrivateProfileStringCold(benchmark::State& state) {
  int discs = static_cast<int>(state.range(0));
  writeCatalogue(discs);
  std::string id = discId(discs / 2);
  char value[255];
  for (auto _ : state) {
    forgetKept();
    GetPrivateProfileStringA(id.c_str(), "title", "none", value, 255, "cdplayer.ini");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetPrivateProfileStringCold)->Arg(0)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_WritePrivateProfileString(benchmark::State& state) {
  int discs = static_cast<int>(state.range(0));
  writeCatalogue(discs);
  std::string id = discId(discs / 2);
  int round = 0;
  for (auto _ : state)
    WritePrivateProfileStringA(id.c_str(), "title", (round++ % 2) ? "one" : "two", "cdplayer.ini");
}
BENCHMARK(BM_WritePrivateProfileString)->Arg(0)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
