// The surroundings of the Qt test programs: Qt's offscreen platform (no display needed)
// and a runtime directory of the test program's own, so that no test touches the
// session's sockets or instance markers. Processes the tests start inherit both.
#pragma once

#include <string>

namespace rd::test {

// QT_QPA_PLATFORM=offscreen for this process and those it starts; call before Qt starts.
void useOffscreenPlatform();

// A fresh directory under /tmp as XDG_RUNTIME_DIR while the object lives, removed with
// everything in it at the end. `path()` is empty when no directory could be made.
class RuntimeDir {
 public:
  explicit RuntimeDir(const std::string& prefix);
  ~RuntimeDir();
  RuntimeDir(const RuntimeDir&) = delete;
  RuntimeDir& operator=(const RuntimeDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace rd::test
