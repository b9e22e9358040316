// The end margin over a run of hand-overs: what each one left to hear moves the next
// report's margin, up at once, down slowly, within its floor and its most.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/mci/drives/cdio/endmargin.h"

namespace {

using rd::mci::cdio::EndMargin;

TEST(EndMargin, FollowsWhatTheHandOversTook) {
  constexpr std::int64_t kFloor = EndMargin::framesOf(EndMargin::kFloorMillis);
  constexpr std::int64_t kDrain = EndMargin::framesOf(EndMargin::kDrainMillis);
  constexpr std::int64_t kMost = EndMargin::framesOf(EndMargin::kMostMillis);
  constexpr std::int64_t kGrown = kDrain + 2 * 1000;
  constexpr std::int64_t kEased = kGrown - (kGrown - kFloor) / 4;
  auto dryAfter = [&](std::int64_t margin) { return std::min(kMost, kDrain + 2 * margin); };
  struct Step {
    const char* what;
    bool reported;      // an end report came before the play
    std::int64_t left;  // what was left to hear when the play wrote first
    std::int64_t margin;  // afterwards
  };
  const Step steps[] = {
      {"a play without a report before it teaches nothing", false, 0, kFloor},
      {"a quick hand-over keeps the floor", true, kFloor - 10, kFloor},
      {"one that nearly ran dry grows it to twice what it took", true, kFloor - 1000, kGrown},
      {"a quick one brings it a quarter of the way back", true, kGrown - 10, kEased},
      {"run dry, it at least doubles", true, 0, dryAfter(kEased)},
      {"again", true, 0, dryAfter(dryAfter(kEased))},
      {"and again", true, 0, dryAfter(dryAfter(dryAfter(kEased)))},
      {"up to the most", true, 0, kMost},
      {"never past it", true, 0, kMost},
      {"a report is learned from once", false, 0, kMost},
  };
  EndMargin margin;
  EXPECT_EQ(margin.frames(), kFloor);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.reported) margin.reported();
    margin.handedOver(step.left);
    EXPECT_EQ(margin.frames(), step.margin);
  }
}

}  // namespace
