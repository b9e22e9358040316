// A temporary directory for images and WAV files and the UI-thread pump with a manual
// clock, over the device fixture that the MCI tests share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/imagegen.h"
#include "platform/mci/drives/cdio/cdiodrive.h"
#include "pump.h"
#include "support/devicetest.h"

class CdioTest : public DeviceTest {
 public:
  // Options whose sink records into `wav` (a fresh file at the first play).
  static rd::mci::CdioDriveOptions wavOptions(const std::filesystem::path& wav);
  // Opens the drive on `image`, failing the test when it does not open.
  std::shared_ptr<rd::mci::CdioDrive> open(const cdiotest::Image& image, rd::mci::CdioDriveOptions options);
  std::shared_ptr<rd::mci::CdioDrive> open(const cdiotest::Image& image) { return open(image, wavOptions(wav())); }
  std::filesystem::path wav() const { return dir / "out.wav"; }

  cdiotest::TempDir dir;
  cdiotest::Pump pump;
};
