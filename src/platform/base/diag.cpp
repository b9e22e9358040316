#include "platform/base/diag.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace rd {

void warnOnce(const std::string& key, const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard lock(mutex);
  if (!said.insert(key).second) return;
  std::fprintf(stderr, "rondisk: %s\n", message.c_str());
}

}  // namespace rd
