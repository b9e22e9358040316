// The screen's wait: it ends when another thread wakes it, when the deadline comes, and
// it deletes what Qt was asked to delete later (processEvents alone never does).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/mainthread.h"
#include "platform/user/screen.h"

namespace {

TEST(Wait, AnotherThreadEndsIt) {
  rd::setClock(std::make_unique<rd::ManualClock>());
  std::atomic<bool> ran{false};
  // Ends the wait if the wake-up never comes, so that the test fails instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(5000);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rd::mainthread::post([&] { ran = true; });
  });
  QElapsedTimer elapsed;
  elapsed.start();
  while (!rd::mainthread::hasPending() && elapsed.elapsed() < 5000) rd::screen().wait(std::nullopt);
  other.join();
  EXPECT_LT(elapsed.elapsed(), 4000);
  EXPECT_TRUE(rd::mainthread::runPending());
  EXPECT_TRUE(ran);
}

TEST(Wait, TheDeadlineEndsIt) {
  rd::setClock(std::make_unique<rd::SystemClock>());
  QElapsedTimer elapsed;
  elapsed.start();
  rd::Millis deadline = rd::clock().now() + 80;
  while (rd::clock().now() < deadline && elapsed.elapsed() < 5000) rd::screen().wait(deadline);
  EXPECT_GE(elapsed.elapsed(), 75);
  EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST(Wait, ObjectsDeletedLaterAreDeleted) {
  rd::setClock(std::make_unique<rd::SystemClock>());
  QPointer<QObject> object = new QObject;
  object->deleteLater();
  rd::screen().wait(rd::clock().now());
  EXPECT_TRUE(object.isNull());
}

}  // namespace
