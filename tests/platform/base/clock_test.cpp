// The manual clock: time moves only when told, and an advance fires what falls due on the
// way in time order, at each alarm's own time, also alarms that alarms schedule or cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"

namespace {

using rd::ManualClock;
using rd::Millis;

// Moves the clock to `target` as the platform's loops do: one alarm a step.
void advance(ManualClock& clock, Millis target) {
  while (clock.stepTowards(target)) {
  }
}

TEST(ManualClock, AnAdvanceFiresDueAlarmsInTimeOrderEachAtItsTime) {
  ManualClock clock;
  std::vector<std::string> fired;
  auto note = [&](const char* name) { return [&, name] { fired.push_back(name + ("@" + std::to_string(clock.now()))); }; };
  clock.schedule(300, note("c"));
  clock.schedule(100, note("a"));
  clock.schedule(300, note("d"));  // equal times: in scheduling order
  clock.schedule(200, note("b"));
  clock.schedule(301, note("late"));
  advance(clock, 300);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@100", "b@200", "c@300", "d@300"}));
  EXPECT_EQ(clock.now(), 300);
  EXPECT_EQ(clock.nextAlarm(), 301);
}

TEST(ManualClock, WithNothingDueTimeMovesToTheTargetAndNeverBack) {
  ManualClock clock;
  EXPECT_FALSE(clock.stepTowards(500));
  EXPECT_EQ(clock.now(), 500);
  EXPECT_FALSE(clock.stepTowards(200));
  EXPECT_EQ(clock.now(), 500);
  // An alarm already past fires at the present time.
  std::vector<Millis> at;
  clock.schedule(100, [&] { at.push_back(clock.now()); });
  EXPECT_TRUE(clock.stepTowards(600));
  EXPECT_EQ(at, (std::vector<Millis>{500}));
}

TEST(ManualClock, AlarmsScheduledOrCancelledByAnAlarmCountInTheSameAdvance) {
  ManualClock clock;
  std::vector<std::string> fired;
  rd::Clock::AlarmId doomed = 0;
  // A repeating timer as the window layer keeps one: each firing schedules the next.
  std::function<void()> tick = [&] {
    fired.push_back("tick@" + std::to_string(clock.now()));
    clock.schedule(clock.now() + 100, tick);
  };
  clock.schedule(100, tick);
  clock.schedule(150, [&] {
    fired.push_back("cancel@150");
    clock.cancel(doomed);
  });
  doomed = clock.schedule(250, [&] { fired.push_back("doomed"); });
  advance(clock, 350);
  EXPECT_EQ(fired, (std::vector<std::string>{"tick@100", "cancel@150", "tick@200", "tick@300"}));
  EXPECT_EQ(clock.nextAlarm(), 400);
}

TEST(ManualClock, FireDueRunsOnlyWhatIsDueNow) {
  ManualClock clock;
  clock.set(100);
  std::vector<int> fired;
  clock.schedule(100, [&] { fired.push_back(1); });
  clock.schedule(50, [&] { fired.push_back(0); });
  auto later = clock.schedule(101, [&] { fired.push_back(2); });
  clock.fireDue();
  EXPECT_EQ(fired, (std::vector<int>{0, 1}));
  EXPECT_EQ(clock.now(), 100);
  clock.cancel(later);
  clock.cancel(later);  // a second cancel finds nothing
  EXPECT_FALSE(clock.nextAlarm());
}

}  // namespace
