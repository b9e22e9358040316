// A fresh cdaudio device over a simulated drive wrapped in faults, a manual clock, and a record of what the
// device posted and traced.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/trace.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/fault/faultdrive.h"
#include "platform/mci/drives/sim/simdrive.h"
#include "support/devicetest.h"

class MciTest : public DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:  // for the tables of cases that act on the fixture
  // Replaces the drive's disc (scenario words) without a play running.
  void insert(const std::vector<std::string>& words);
  void advance(rd::Millis ms);
  // Moves the clock to the end of the running play.
  void toEndOfPlay();
  // The drive's state as a transcript shows it ("stopped", "playing FROM TO").
  std::string describe() const;

  MCIDEVICEID open();
  MCIERROR setFormat(MCIDEVICEID id, DWORD format);
  MCIERROR status(MCIDEVICEID id, DWORD item, DWORD_PTR& value, std::optional<DWORD> track = {});
  MCIERROR play(MCIDEVICEID id, DWORD from, DWORD to, bool notify = true);
  MCIERROR close(MCIDEVICEID id, DWORD flags = 0);

  rd::ManualClock* clock = nullptr;
  std::shared_ptr<rd::mci::SimDrive> drive;
  std::shared_ptr<rd::mci::FaultDrive> faults;  // wraps drive: what the device is given
  std::vector<std::string> events;
};
