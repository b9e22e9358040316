// The UI thread's task queue: other threads post, the waiting loop is woken, and the
// tasks run only when the UI thread takes them, in the order they came.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/base/mainthread.h"

namespace {

namespace mainthread = rd::mainthread;

class MainThreadQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    mainthread::setWaker([this] { ++wakes_; });
  }
  void TearDown() override {
    mainthread::setWaker(nullptr);
    mainthread::runPending();
  }
  std::atomic<int> wakes_{0};
};

TEST_F(MainThreadQueue, TasksPostedFromAnotherThreadWakeTheLoopAndRunOnTheUiThreadInOrder) {
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<int> ran;
  std::vector<std::thread::id> on;
  std::thread other([&] {
    for (int i = 0; i < 3; ++i)
      mainthread::post([&, i] {
        ran.push_back(i);
        on.push_back(std::this_thread::get_id());
      });
  });
  other.join();
  EXPECT_EQ(wakes_, 3);
  EXPECT_TRUE(ran.empty()) << "nothing runs before the UI thread takes it";
  EXPECT_TRUE(mainthread::hasPending());
  EXPECT_TRUE(mainthread::runPending());
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(on, (std::vector<std::thread::id>(3, ui)));
  EXPECT_FALSE(mainthread::hasPending());
  EXPECT_FALSE(mainthread::runPending());
}

// A task that posts another leaves it for the next turn of the loop, so that a task that
// keeps posting cannot hold the loop.
TEST_F(MainThreadQueue, ATaskPostedByATaskWaitsForTheNextTurn) {
  int second = 0;
  mainthread::post([&] { mainthread::post([&] { ++second; }); });
  EXPECT_TRUE(mainthread::runPending());
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(mainthread::hasPending());
  EXPECT_TRUE(mainthread::runPending());
  EXPECT_EQ(second, 1);
  EXPECT_EQ(wakes_, 2);
}

}  // namespace
