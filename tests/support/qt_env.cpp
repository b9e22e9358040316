/*
 * Points the process environment at what Qt tests need and ties a temporary directory's life to an
 * object.
 */
#include "qt_env.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/base/environment.h"

namespace rd::test {

void useOffscreenPlatform() { rd::setVariable(&rd::Environment::qtPlatform, "offscreen"); }

RuntimeDir::RuntimeDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it gets a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return;
  path_ = buffer.data();
  rd::setVariable(&rd::Environment::runtimeDir, path_);
}

RuntimeDir::~RuntimeDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace rd::test
