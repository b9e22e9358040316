/*
 * Takes clock readings when a Measure is built and subtracts them in stop(), while the memory peak
 * comes from the kernel's process-wide record, so a second Measure started meanwhile resets the
 * first one's peak.
 */
#include "measure.h"

#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

double seconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool resetPeak() {
  // Writing 5 to clear_refs sets the peak resident size back to the current one.
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  // The digit sits in the stream's buffer until now, so a refused write shows in the state only
  // after this.
  refs.flush();
  return static_cast<bool>(refs);
}

}  // namespace

double residentMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::size_t n = std::strlen(field);
  while (std::getline(status, line)) {
    // The colon must follow at once, so "VmR" does not match the VmRSS line.
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
      std::istringstream in(line.substr(n + 1));
      double kb = 0;
      in >> kb;
      // The kernel reports kB: 2048 gives 2.0.
      return kb / 1024.0;
    }
  }
  return 0;
}

Measure::Measure() : wall0_(seconds(CLOCK_MONOTONIC)), cpu0_(seconds(CLOCK_PROCESS_CPUTIME_ID)), reset_(resetPeak()) {}

Cost Measure::stop() const {
  Cost c;
  // Both clocks are read before the status file, keeping its parsing out of the times.
  c.wallSeconds = seconds(CLOCK_MONOTONIC) - wall0_;
  c.cpuSeconds = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0_;
  c.peakMegabytes = residentMegabytes("VmHWM");
  c.peakIsPhaseOnly = reset_;
  return c;
}

}  // namespace bench
