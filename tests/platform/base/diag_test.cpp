// Notices and warnings are said once per process and key: by the screen's notifier when
// it can show one, else as one line on standard error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/diag.h"

namespace {

using Shown = std::vector<std::pair<std::string, std::string>>;

class NoticeOnce : public ::testing::Test {
 protected:
  void TearDown() override { rd::setNotifier(nullptr); }
  // Installs a notifier that records what it is given and answers `shows`.
  void notifier(bool shows) {
    rd::setNotifier([this, shows](const std::string& summary, const std::string& message) {
      shown_.emplace_back(summary, message);
      return shows;
    });
  }
  Shown shown_;
};

TEST_F(NoticeOnce, ANoticeIsShownOnceAndNothingGoesToStandardError) {
  notifier(true);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) rd::noticeOnce("test.sound", "No sound", "no sound device \"x\"");
  rd::noticeOnce("test.drive", "No drive", "no drive \"y\"");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown_, (Shown{{"No sound", "no sound device \"x\""}, {"No drive", "no drive \"y\""}}));
}

TEST_F(NoticeOnce, WhereNoNoticeCanBeShownItIsOneLineOnStandardErrorOnce) {
  notifier(false);
  testing::internal::CaptureStderr();
  rd::noticeOnce("test.refused", "Refused", "the screen refused it");
  rd::noticeOnce("test.refused", "Refused", "the screen refused it");
  rd::setNotifier(nullptr);
  rd::noticeOnce("test.none", "None", "no notifier at all");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rondisk: the screen refused it\nrondisk: no notifier at all\n");
  EXPECT_EQ(shown_.size(), 1u);
}

TEST(WarnOnce, AWarningIsOneLineOncePerKey) {
  testing::internal::CaptureStderr();
  rd::warnOnce("test.registry", "the registry file does not parse");
  rd::warnOnce("test.registry", "the registry file does not parse");
  rd::warnOnce("test.other", "something else");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rondisk: the registry file does not parse\nrondisk: something else\n");
}

}  // namespace
