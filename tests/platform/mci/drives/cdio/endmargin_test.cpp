// The end margin over a run of hand-overs: what each one left to hear moves the next
// report's margin, up at once, down slowly, within its floor and its most.
#include <gtest/gtest.h>

#include <optional>

#include "platform/mci/drives/cdio/endmargin.h"

namespace {

using rd::mci::cdio::EndMargin;

TEST(EndMargin, FollowsWhatTheHandOversTook) {
  constexpr std::int64_t kFloor = EndMargin::framesOf(EndMargin::kFloorMillis);
  constexpr std::int64_t kDrain = EndMargin::framesOf(EndMargin::kDrainMillis);
  constexpr std::int64_t kMost = EndMargin::framesOf(EndMargin::kMostMillis);
  constexpr std::int64_t kGrown = kDrain + 2 * 1000;
  constexpr std::int64_t kEased = kGrown - (kGrown - kFloor) / 4;
  struct Step {
    const char* what;
    std::optional<std::int64_t> reported;  // what was left at the end report, if one came
    std::int64_t left;                     // what was left when the next play wrote
    std::int64_t margin;                   // afterwards
  };
  const Step steps[] = {
      {"a play without a report before it teaches nothing", std::nullopt, 0, kFloor},
      {"a quick hand-over keeps the floor", kFloor, kFloor - 10, kFloor},
      {"one that nearly ran dry grows it to twice what it took", kFloor, kFloor - 1000, kGrown},
      {"a quick one brings it a quarter of the way back", kGrown - 1, kGrown - 11, kEased},
      {"run dry, it takes at least twice what there was", 2000, 0, kDrain + 2 * kEased},
      {"again", 4000, 0, kDrain + 2 * (kDrain + 2 * kEased)},
      {"and again, up to the most", 20000, 0, kMost},
      {"never past it", 9000, 0, kMost},
      {"the hand-over after it is learned only once", std::nullopt, 0, kMost},
  };
  EndMargin margin;
  EXPECT_EQ(margin.frames(), kFloor);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.reported) margin.reported(*step.reported);
    margin.handedOver(step.left);
    EXPECT_EQ(margin.frames(), step.margin);
  }
}

}  // namespace
