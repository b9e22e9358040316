/*
 * Sets up the process environment and makes the runtime directory with mkdtemp; if that fails,
 * path_ stays empty, XDG_RUNTIME_DIR is left alone and the destructor removes nothing.
 */
#include "qt_env.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace rd::test {

void useOffscreenPlatform() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

RuntimeDir::RuntimeDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return;
  path_ = buffer.data();
  setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

RuntimeDir::~RuntimeDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace rd::test
