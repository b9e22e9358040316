// Notices and warnings are said once per process and key: by the screen's notifier when
// it can show one, else as one line on standard error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/diag.h"

namespace {

using Shown = std::vector<std::pair<std::string, std::string>>;
using Urgency = rd::Notice::Urgency;

class NoticeOnce : public ::testing::Test {
 protected:
  void TearDown() override { rd::setNotifier(nullptr); }
  // Installs a notifier that records what it is given and answers `shows`.
  void notifier(bool shows) {
    rd::setNotifier([this, shows](const rd::Notice& notice) {
      shown_.emplace_back(notice.words, notice.detail);
      urgencies_.push_back(notice.urgency);
      return shows;
    });
  }
  Shown shown_;
  std::vector<Urgency> urgencies_;
};

TEST_F(NoticeOnce, ANoticeIsShownOnceAndNothingGoesToStandardError) {
  notifier(true);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) rd::noticeOnce("test.sound", {"No sound device: the disc cannot play", "device \"x\""});
  rd::noticeOnce("test.drive", {"No CD drive y: playing the demo disc instead", "no drive \"y\"", Urgency::Low});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown_, (Shown{{"No sound device: the disc cannot play", "device \"x\""},
                           {"No CD drive y: playing the demo disc instead", "no drive \"y\""}}));
  EXPECT_EQ(urgencies_, (std::vector<Urgency>{Urgency::Normal, Urgency::Low}));
}

TEST_F(NoticeOnce, WhereNoNoticeCanBeShownItIsOneLineOnStandardErrorOnce) {
  notifier(false);
  testing::internal::CaptureStderr();
  rd::noticeOnce("test.refused", {"The screen refused it", "refused: no reason"});
  rd::noticeOnce("test.refused", {"The screen refused it", "refused: no reason"});
  rd::setNotifier(nullptr);
  rd::noticeOnce("test.none", {"No notifier at all", ""});
  // The user's words first, the detail in brackets after them.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rondisk: The screen refused it (refused: no reason)\nrondisk: No notifier at all\n");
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
