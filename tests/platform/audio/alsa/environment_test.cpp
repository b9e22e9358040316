// The sound device opens on threads of its own (ahead of the first play, and again after a
// drain let it go) while the UI thread reads the environment: the open must change nothing
// in it. glibc's setenv may free the array a reader on another thread is walking, which
// ended the player with SIGSEGV now and then. setenv and the others are counted here, on
// their way to the C library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/alsa/alsasink.h"

namespace {
std::atomic<int> changes{0};

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int setenv(const char* name, const char* value, int overwrite) {
  ++changes;
  static auto next = real<int (*)(const char*, const char*, int)>("setenv");
  return next(name, value, overwrite);
}

extern "C" int unsetenv(const char* name) {
  ++changes;
  static auto next = real<int (*)(const char*)>("unsetenv");
  return next(name);
}

extern "C" int putenv(char* text) {
  ++changes;
  static auto next = real<int (*)(char*)>("putenv");
  return next(text);
}

namespace {

TEST(AlsaSink, OpensAndOpensAgainWithoutChangingTheEnvironment) {
  int before = changes;
  std::string error;
  auto sink = rd::audio::openAlsaSink("null", error);
  if (!sink) GTEST_SKIP() << "no ALSA null device here: " << error;
  std::atomic<bool> cancel{false};
  std::vector<std::uint8_t> chunk(588 * 5 * 4, 0);
  ASSERT_TRUE(sink->write(chunk.data(), chunk.size(), cancel, error)) << error;
  sink->drain(cancel);  // lets the device go
  ASSERT_TRUE(sink->write(chunk.data(), chunk.size(), cancel, error)) << error;  // opens it again
  EXPECT_EQ(changes - before, 0);
}

}  // namespace
