// ShellExecuteA and WinHelpA: files open with the program associated with their type.
// The one type the program opens is a help file, shown by our help viewer.
#include <strings.h>

#include <cstring>

#include <string>

#include "platform/api/kernel.h"
#include "platform/api/shell.h"
#include "platform/api/user.h"
#include "platform/base/environment.h"
#include "platform/base/trace.h"
#include "platform/kernel/launch.h"
#include "platform/kernel/paths.h"

namespace {

constexpr ULONG_PTR kOpened = 33;  // ShellExecute reports success as a value above 32

HINSTANCE result(ULONG_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

bool hasExtension(const std::string& name, const char* ext) {
  size_t n = std::strlen(ext);
  return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

bool openHelpFile(const std::filesystem::path& file) {
  auto viewer = rd::launch::companion(rd::environment().helpViewer, "rondisk-helpviewer");
  return rd::launch::start({viewer.string(), file.string()});
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, int showCmd) {
  std::string name = file ? file : "";
  if (rd::trace::enabled()) {
    std::string dir = directory ? "dir=" + rd::trace::quoted(directory) : std::string("dir=none");
    rd::trace::event("shell execute " + rd::trace::quoted(name) + " " + dir + " show=" + std::to_string(showCmd));
  }
  if (verb && *verb && strcasecmp(verb, "open") != 0) return result(SE_ERR_NOASSOC);
  // A name without a directory is looked up in the directory given, else the current one.
  bool rooted = name.size() > 1 && (name[1] == ':' || name[0] == '\\');
  std::string windowsName = rooted ? name : std::string(directory && *directory ? directory : rd::paths::currentDirectory().c_str()) + "\\" + name;
  auto path = rd::paths::toLinux(windowsName);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return result(ERROR_FILE_NOT_FOUND);
  if (!hasExtension(name, ".hlp")) return result(SE_ERR_NOASSOC);
  return result(openHelpFile(*path) ? kOpened : ERROR_FILE_NOT_FOUND);
}

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
  std::string name = helpFile ? helpFile : "";
  if (rd::trace::enabled()) rd::trace::event("winhelp " + rd::trace::quoted(name));
  if (command == HELP_QUIT) return TRUE;
  auto path = rd::paths::toLinux(name);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return FALSE;
  return openHelpFile(*path) ? TRUE : FALSE;
}
