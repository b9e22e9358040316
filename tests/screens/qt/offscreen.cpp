// One Qt screen on the offscreen platform (no display needed) for the whole test
// program, made before the first test and gone after the last.
#include "support/qt_env.h"
#include "testscreen.h"

namespace {

class OffscreenEnvironment final : public qttest::ScreenEnvironment {
 public:
  OffscreenEnvironment() : ScreenEnvironment("qt_screen_tests", "rondisk-qt-run") {}
  void SetUp() override {
    rd::test::useOffscreenPlatform();
    ScreenEnvironment::SetUp();
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

}  // namespace
