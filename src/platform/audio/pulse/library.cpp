/*
 * Loads libpulse on the first call and resolves its functions into one shared table. The outcome
 * is kept either way: after a failure, later calls return the same error without trying again.
 */
#include "platform/audio/pulse/library.h"

#include <dlfcn.h>

#include <mutex>

namespace rd::audio::pulse {

const Library* library(std::string& error) {
  static Library lib;
  static std::string problem;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      problem = std::string("libpulse is not installed (") + (why ? why : "libpulse.so.0") + ")";
      return;
    }
    // Kept loaded for the process: its threads may outlive any one sink.
#define RD_PULSE_LOAD(name)                                                                         \
  if (problem.empty() && !(lib.name = reinterpret_cast<decltype(lib.name)>(::dlsym(handle, #name)))) \
    problem = "libpulse has no " #name;
    // Each expansion runs only while `problem` is empty, so the first missing function is the one
    // named, and a partly filled table is never handed out.
    RD_PULSE_FUNCTIONS(RD_PULSE_LOAD)
#undef RD_PULSE_LOAD
  });
  if (!problem.empty()) {
    error = problem;
    return nullptr;
  }
  return &lib;
}

}  // namespace rd::audio::pulse
