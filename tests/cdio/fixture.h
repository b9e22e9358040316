// A temporary directory for images and WAV files, the UI-thread pump with a manual clock,
// and the cdaudio device with what it posted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "imagegen.h"
#include "platform/api/mci.h"
#include "platform/api/messages.h"
#include "platform/mci/drives/cdio/cdiodrive.h"
#include "pump.h"

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
// Filled by the PostMessageA these tests link in place of the window module's.
std::vector<Posted>& postedMessages();

class CdioTest : public ::testing::Test {
 protected:
  void TearDown() override;

 public:
  // Options whose sink records into `wav` (a fresh file at the first play).
  static rd::mci::CdioDriveOptions wavOptions(const std::filesystem::path& wav);
  // Opens the drive on `image`, failing the test when it does not open.
  std::shared_ptr<rd::mci::CdioDrive> open(const cdiotest::Image& image, rd::mci::CdioDriveOptions options);
  std::shared_ptr<rd::mci::CdioDrive> open(const cdiotest::Image& image) { return open(image, wavOptions(wav())); }
  std::filesystem::path wav() const { return dir / "out.wav"; }

  // A string command with its reply; the error is checked.
  std::string send(const std::string& command);

  cdiotest::TempDir dir;
  cdiotest::Pump pump;
};
