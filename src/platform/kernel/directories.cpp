#include <cstring>
#include <string>

#include "platform/api/kernel.h"
#include "platform/base/clock.h"
#include "platform/kernel/paths.h"

namespace {
// Copies `text` as the Win32 directory functions do: the length without the zero when it
// fits, else the size needed including the zero and nothing written.
UINT copyOut(const std::string& text, LPSTR buffer, UINT size) {
  auto n = static_cast<UINT>(text.size());
  if (!buffer || size <= n) return n + 1;
  std::memcpy(buffer, text.c_str(), n + 1);
  return n;
}
}  // namespace

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) { return copyOut(rd::paths::kWindowsDirName, buffer, size); }

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  return copyOut(rd::paths::currentDirectory(), buffer, size);
}

DWORD GetTickCount() { return static_cast<DWORD>(rd::clock().now()); }

DWORD GetCurrentThreadId() {
  static thread_local char marker;
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&marker) >> 4);
}
