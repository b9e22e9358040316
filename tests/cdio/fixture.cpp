/*
 * Gives the tests their drives and MCI commands, and takes the place of the window module's
 * message posting. PostMessageA appends to one list shared by the whole process, where a test
 * finds what the device posted. TearDown resets the device before it empties that list, so
 * messages posted by the reset do not reach the next test either.
 */
#include "fixture.h"

#include "platform/api/user.h"
#include "platform/audio/wav/wavsink.h"
#include "platform/mci/cdaudio.h"

std::vector<Posted>& postedMessages() {
  static std::vector<Posted> posted;
  return posted;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  postedMessages().push_back({hwnd, msg, wParam, lParam});
  return TRUE;
}

void CdioTest::TearDown() {
  rd::mci::resetDevice();
  postedMessages().clear();
}

rd::mci::CdioDriveOptions CdioTest::wavOptions(const std::filesystem::path& wav) {
  rd::mci::CdioDriveOptions options;
  // Captures the path by value: the sink is created only when the drive asks for it, when the
  // caller's `wav` may be gone.
  options.openSink = [wav](std::string& error) -> std::unique_ptr<rd::audio::Sink> {
    return rd::audio::WavSink::create(wav, error);
  };
  return options;
}

std::shared_ptr<rd::mci::CdioDrive> CdioTest::open(const cdiotest::Image& image, rd::mci::CdioDriveOptions options) {
  std::string error;
  auto drive = rd::mci::CdioDrive::open(image.sheet.string(), std::move(options), error);
  EXPECT_TRUE(drive) << image.sheet << ": " << error;
  return drive;
}

std::string CdioTest::send(const std::string& command) {
  char reply[256] = "";
  // One byte less than the zeroed buffer is offered, so the reply stays terminated even when it
  // fills the rest.
  MCIERROR e = mciSendStringA(command.c_str(), reply, sizeof reply - 1, nullptr);
  EXPECT_EQ(e, 0u) << command;
  return reply;
}
