// Trace lines reach the one listener, whole and in order, from any thread; without a
// listener nothing is traced and enabled() says so, so that callers skip building lines.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/base/trace.h"

namespace {

namespace trace = rd::trace;

TEST(TraceLines, TheListenerHearsEveryLineFromAnyThreadInOrderUntilItIsRemoved) {
  EXPECT_FALSE(trace::enabled());
  trace::event("before anyone listens");
  std::vector<std::string> heard;
  trace::setListener([&](const std::string& line) { heard.push_back(line); });
  EXPECT_TRUE(trace::enabled());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) trace::event("t" + std::to_string(t) + " " + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  trace::setListener(nullptr);
  EXPECT_FALSE(trace::enabled());
  trace::event("after");

  ASSERT_EQ(heard.size(), 800u);
  std::vector<int> next(4, 0);
  for (const auto& line : heard) {
    int t = line[1] - '0';
    ASSERT_TRUE(t >= 0 && t < 4) << line;
    EXPECT_EQ(line, "t" + std::to_string(t) + " " + std::to_string(next[t]++)) << "out of order or torn";
  }
}

TEST(TraceLines, QuotedTextIsInDoubleQuotesAsItIs) {
  EXPECT_EQ(trace::quoted("D:\\Track05.cda"), "\"D:\\Track05.cda\"");
  EXPECT_EQ(trace::quoted(""), "\"\"");
}

}  // namespace
