// One Qt screen on the offscreen platform (no display needed) for the whole test
// program, made before the first test and gone after the last.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/qt/qtscreen.h"
#include "support/qt_env.h"

namespace {

class OffscreenEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    rd::test::useOffscreenPlatform();
    runtime_ = std::make_unique<rd::test::RuntimeDir>("rondisk-qt-run");
    std::string problem;
    screen_ = rd::qt::createScreen(argc_, argv_, &problem);
    ASSERT_TRUE(screen_) << problem;
    rd::setScreen(screen_.get());
  }
  void TearDown() override {
    rd::setScreen(nullptr);
    screen_.reset();
    runtime_.reset();
  }

 private:
  int argc_ = 1;
  char name_[16] = "qt_screen_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<rd::Screen> screen_;
  std::unique_ptr<rd::test::RuntimeDir> runtime_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

}  // namespace
