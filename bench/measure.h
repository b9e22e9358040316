// What a benchmark phase cost: wall time, CPU time of the whole process, and the peak of
// its resident memory during the phase.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct Cost {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;  // the highest resident size while the phase ran
  bool peakIsPhaseOnly = true;  // false: the kernel could not reset the peak, it is the process's
};

class Measure {
 public:
  Measure();  // starts the phase: resets the peak resident size where the kernel allows it
  Cost stop() const;

 private:
  double wall0_, cpu0_;
  bool reset_;
};

double residentMegabytes(const char* field);  // VmRSS, VmHWM from /proc/self/status

}  // namespace bench
