// One Qt screen on the offscreen platform (no display needed) for the whole test
// program, made before the first test and gone after the last.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "screens/qt/qtscreen.h"

namespace {

class OffscreenEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pattern[] = "/tmp/rondisk-qt-run-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) {
      runtime_ = dir;
      setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    std::string problem;
    screen_ = rd::qt::createScreen(argc_, argv_, &problem);
    ASSERT_TRUE(screen_) << problem;
    rd::setScreen(screen_.get());
  }
  void TearDown() override {
    rd::setScreen(nullptr);
    screen_.reset();
    std::error_code ec;
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ec);
  }

 private:
  int argc_ = 1;
  char name_[16] = "qt_screen_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<rd::Screen> screen_;
  std::string runtime_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

}  // namespace
