// The whole program over a disc image: started with a track file, as the shell starts it,
// it plays track 2 to its end into the WAV sink and, in Normal mode, goes on into track 3.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "afx/app.h"
#include "support/imagegen.h"
#include "platform/api/user.h"
#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/kernel/paths.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/cdio/cdiodrive.h"
#include "platform/user/screen.h"
#include "platform/user/input.h"
#include "res/resource.h"
#include "res/resources.h"

namespace {

// A screen nobody looks at. Waiting, it lets the test act, then moves the manual clock on
// to the next alarm, or waits for the playback thread to wake it. After an act the clock
// stays until the program has taken what the user did: a step would let the playback
// thread write on meanwhile.
class TestScreen final : public rd::Screen {
 public:
  TestScreen(rd::ManualClock& clock, std::function<bool(HWND player)> onIdle) : clock_(clock), onIdle_(std::move(onIdle)) {}

  void changed(HWND window, rd::Change what) override {
    if (what == rd::Change::Created && !player_) player_ = window;  // the program's first window
  }
  void wait(std::optional<rd::Millis> deadline) override {
    if (player_ && onIdle_(player_)) return;
    if (deadline) {
      clock_.stepTowards(*deadline);
      return;
    }
    std::unique_lock lock(mutex_);
    if (!woken_.wait_for(lock, std::chrono::seconds(10), [this] { return wake_; })) {
      ADD_FAILURE() << "the program waits for something that does not come";
      stuck = true;
      lock.unlock();
      if (player_) rd::input::click(GetDlgItem(player_, IDC_OFF));
      return;
    }
    wake_ = false;
  }
  void wake() override {
    std::lock_guard lock(mutex_);
    wake_ = true;
    woken_.notify_all();
  }

  bool stuck = false;

 private:
  rd::ManualClock& clock_;
  std::function<bool(HWND)> onIdle_;
  HWND player_ = nullptr;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

}  // namespace

TEST(ProgramOnImage, PlaysTrackTwoToItsEndThenTrackThree) {
  cdiotest::TempDir dir;
  const rd::Environment saved = rd::environment();
  rd::Environment e = saved;
  e.windowsDir = dir / "windows";
  e.registry = dir / "registry.reg";
  e.runtimeDir = dir / "run";
  e.configHome = dir / "config";
  e.cacheHome = dir / "cache";
  e.dataHome = dir / "data";
  mkdir((dir / "run").c_str(), 0700);
  mkdir((dir / "windows").c_str(), 0755);
  rd::paths::reset();

  // Tracks of 3, 5, 4 and 3 seconds.
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{225}, {375}, {300}, {225}}});
  const rd::mci::Frame track2 = 375, track3 = 750, track4 = 1050;
  auto wav = dir / "out.wav";
  e.audio = "wav:" + wav.string();
  rd::setEnvironment(e);
  std::string error;
  auto drive = rd::mci::CdioDrive::open(image.sheet.string(), {}, error);
  ASSERT_TRUE(drive) << error;

  auto owned = std::make_unique<rd::ManualClock>();
  rd::ManualClock& clock = *owned;
  rd::setClock(std::move(owned));
  bool clicked = false;
  TestScreen screen(clock, [&](HWND player) {
    // Two seconds into track 3, the user switches the player off.
    if (clicked || !drive->playing() || drive->position() < track3 + 150) return false;
    clicked = true;
    EXPECT_TRUE(rd::input::click(GetDlgItem(player, IDC_OFF)));
    return true;
  });
  rd::setScreen(&screen);
  rd::mci::setDrive(drive);

  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule("Z:\\opt\\rondisk\\rondisk.exe", resources, count);
  char cmdLine[] = "D:\\Track02.cda";
  AfxWinMain(instance, nullptr, cmdLine, SW_SHOWDEFAULT);

  rd::mci::setDrive(nullptr);
  rd::setScreen(nullptr);
  rd::setEnvironment(saved);
  EXPECT_FALSE(screen.stuck);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(drive->playing());

  std::vector<std::uint8_t> played = cdiotest::wavData(wav);
  std::vector<std::uint8_t> second = image.bytes(track2, track3);
  ASSERT_GE(played.size(), second.size());
  EXPECT_TRUE(std::equal(second.begin(), second.end(), played.begin())) << "track 2, exactly, first";
  std::vector<std::uint8_t> rest(played.begin() + static_cast<std::ptrdiff_t>(second.size()), played.end());
  EXPECT_GE(rest.size(), 150u * 2352) << "then two seconds of track 3";
  EXPECT_LT(rest.size(), static_cast<std::size_t>(track4 - track3) * 2352) << "switched off before its end";
  std::vector<std::uint8_t> third = image.bytes(track3, track3 + static_cast<rd::mci::Frame>(rest.size() / 2352));
  EXPECT_EQ(rest.size() % 2352, 0u);
  EXPECT_TRUE(rest == third) << "and track 3 from its start";
}
