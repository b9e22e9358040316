// The one Qt screen of a test program, made before its first test and gone after its
// last, on the platform QT_QPA_PLATFORM names by then, with a runtime directory of the
// program's own. A program's environment readies the platform and calls SetUp.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/user/screen.h"
#include "support/qt_env.h"

namespace qttest {

class ScreenEnvironment : public ::testing::Environment {
 public:
  // `program` is Qt's name for it; the runtime directory is /tmp/RUNTIMEPREFIX-XXXXXX.
  ScreenEnvironment(std::string program, std::string runtimePrefix);
  ScreenEnvironment(const ScreenEnvironment&) = delete;
  ScreenEnvironment& operator=(const ScreenEnvironment&) = delete;

  // Fails the test program where Qt cannot start.
  void SetUp() override;
  void TearDown() override;

 private:
  std::string name_;
  std::string runtimePrefix_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<rd::Screen> screen_;
  std::unique_ptr<rd::test::RuntimeDir> runtime_;
};

}  // namespace qttest
