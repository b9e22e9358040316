#include "qt_env.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/base/environment.h"

namespace rd::test {

void setForQt(std::string rd::Environment::*variable, const char* name, const std::string& value) {
  rd::Environment e = rd::environment();
  e.*variable = value;
  rd::setEnvironment(e);
  if (value.empty())
    unsetenv(name);
  else
    setenv(name, value.c_str(), 1);
}

void useOffscreenPlatform() { setForQt(&rd::Environment::qtPlatform, "QT_QPA_PLATFORM", "offscreen"); }

RuntimeDir::RuntimeDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return;
  path_ = buffer.data();
  setForQt(&rd::Environment::runtimeDir, "XDG_RUNTIME_DIR", path_);
}

RuntimeDir::~RuntimeDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace rd::test
