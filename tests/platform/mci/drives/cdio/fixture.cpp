/*
 * Builds the options and opens the drives for these tests; a failed open is recorded as a test
 * failure and still returns null, so callers check the pointer.
 */
#include "fixture.h"

#include "platform/audio/wav/wavsink.h"

rd::mci::CdioDriveOptions CdioTest::wavOptions(const std::filesystem::path& wav) {
  rd::mci::CdioDriveOptions options;
  // Copies the path, since the function can run after the caller's reference has ended.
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
