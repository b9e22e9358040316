/*
 * Keeps one Qt screen for the whole test program, installed globally in SetUp and withdrawn in
 * TearDown.
 */
#include "testscreen.h"

#include "screens/qt/qtscreen.h"

namespace qttest {

ScreenEnvironment::ScreenEnvironment(std::string program, std::string runtimePrefix)
    : name_(std::move(program)), runtimePrefix_(std::move(runtimePrefix)) {
  argv_[0] = name_.data();
}

void ScreenEnvironment::SetUp() {
  runtime_ = std::make_unique<rd::test::RuntimeDir>(runtimePrefix_);
  std::string problem;
  screen_ = rd::qt::createScreen(argc_, argv_, &problem);
  ASSERT_TRUE(screen_) << problem;
  rd::setScreen(screen_.get());
}

void ScreenEnvironment::TearDown() {
  // Withdrawn first, so the global pointer never refers to a destroyed screen.
  rd::setScreen(nullptr);
  screen_.reset();
  runtime_.reset();
}

}  // namespace qttest
