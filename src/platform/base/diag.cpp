/*
 * Prints a message once per process for a given key, the keys shared by warnings and notices; a
 * notice goes to the installed notifier first, and to standard error when there is none or it
 * answers false.
 */
#include "platform/base/diag.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace rd {
namespace {

std::mutex mutex;
std::function<bool(const Notice&)> notifier;

bool firstTime(const std::string& key) {
  static std::set<std::string> said;
  std::lock_guard lock(mutex);
  return said.insert(key).second;
}

}  // namespace

std::string Notice::line() const { return detail.empty() ? words : words + " (" + detail + ")"; }

void warnOnce(const std::string& key, const std::string& message) {
  if (firstTime(key)) std::fprintf(stderr, "rondisk: %s\n", message.c_str());
}

void noticeOnce(const std::string& key, const Notice& notice) {
  if (!firstTime(key)) return;
  std::function<bool(const Notice&)> show;
  {
    std::lock_guard lock(mutex);
    // Copied so that the call runs unlocked: a notifier that itself warns would otherwise lock
    // this mutex twice.
    show = notifier;
  }
  if (show && show(notice)) return;
  std::fprintf(stderr, "rondisk: %s\n", notice.line().c_str());
}

void setNotifier(std::function<bool(const Notice&)> n) {
  std::lock_guard lock(mutex);
  notifier = std::move(n);
}

}  // namespace rd
