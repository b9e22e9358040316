#include "platform/kernel/paths.h"

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <system_error>
#include <vector>

#include "platform/base/environment.h"

namespace fs = std::filesystem;

namespace rd::paths {
namespace {

std::mutex mutex;
std::optional<std::string> currentDir;

// The user's home: HOME, else the password database's (as `env -i` starts a program),
// never a folder others share. Without either, a place that does not exist, so that
// nothing is written anywhere.
fs::path home() {
  if (const std::string& home = rd::environment().home; home.starts_with('/')) return fs::path(home);
  passwd entry{}, *found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return fs::path(found->pw_dir);
  return fs::path("/nonexistent");
}

fs::path envDir(const std::string& variable, const char* homeFallback) {
  if (variable.starts_with('/')) return fs::path(variable);
  return home() / homeFallback;
}

// The permission bits of `dir` (made 0700 when missing) when it is a folder of this
// user's: owned by the user, no symbolic link.
std::optional<mode_t> userDirectory(const fs::path& dir) {
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return std::nullopt;
  return st.st_mode & 07777;
}

// A folder of this user's alone, with no access for anyone else. One found open to others
// is not narrowed, since another user may already have put files in it.
bool privateDirectory(const fs::path& dir) {
  std::optional<mode_t> mode = userDirectory(dir);
  return mode && (*mode & 077) == 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Appends `component` to `base`, taking an existing entry that matches without case when
// the spelled one is missing.
fs::path appendResolved(const fs::path& base, const std::string& component) {
  fs::path exact = base / component;
  std::error_code ec;
  if (component == "." || component == ".." || fs::exists(exact, ec)) return exact;
  fs::path found;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (strcasecmp(name.c_str(), component.c_str()) == 0 && (found.empty() || name < found.filename().string()))
      found = it->path();
  }
  return found.empty() ? exact : found;
}

fs::path resolveUnder(fs::path base, std::string_view rest) {
  std::string component;
  auto flush = [&] {
    if (!component.empty()) base = appendResolved(base, component);
    component.clear();
  };
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      component += c;
    }
  }
  flush();
  return base;
}

}  // namespace

fs::path windowsDir() {
  if (const std::string& v = rd::environment().windowsDir; !v.empty()) return fs::path(v);
  return envDir(rd::environment().dataHome, ".local/share") / "rondisk" / "windows";
}

fs::path configDir() { return envDir(rd::environment().configHome, ".config") / "rondisk"; }

fs::path cacheDir() { return envDir(rd::environment().cacheHome, ".cache") / "rondisk"; }

bool ownDirectory(const fs::path& dir, bool& wasWritable) {
  std::error_code ec;
  fs::create_directories(dir.parent_path(), ec);
  std::optional<mode_t> mode = userDirectory(dir);
  if (!mode) return false;
  wasWritable = (*mode & 022) != 0;
  return (*mode & 077) == 0 || ::chmod(dir.c_str(), 0700) == 0;
}

fs::path sharedRuntimeDir() {
  const std::string& tmp = rd::environment().tmpDir;
  return fs::path(tmp.starts_with('/') ? tmp : "/tmp") / ("rondisk-" + std::to_string(getuid()));
}

fs::path runtimeDir() {
  if (const std::string& v = rd::environment().runtimeDir; v.starts_with('/')) return fs::path(v);
  // No folder of the user's own instead (the cache, say): it would differ with the
  // environment of each copy, and two copies would each find their marker free.
  fs::path shared = sharedRuntimeDir();
  return privateDirectory(shared) ? shared : fs::path();
}

std::optional<fs::path> toLinux(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') {
    char drive = static_cast<char>(name[0] & ~0x20);
    std::string_view rest = name.substr(2);
    if (drive == 'Z') return resolveUnder("/", rest);
    if (drive == 'C') {
      std::string_view windows = kWindowsDirName + 2;  // "\WINDOWS"
      if (startsWithNoCase(rest, windows) &&
          (rest.size() == windows.size() || rest[windows.size()] == '\\' || rest[windows.size()] == '/'))
        return resolveUnder(windowsDir(), rest.substr(windows.size()));
    }
    return std::nullopt;
  }
  if (name[0] == '\\' || name[0] == '/') {
    // Rooted without a drive: on the drive of the current directory.
    std::string cwd = currentDirectory();
    return toLinux(cwd.substr(0, 2) + std::string(name));
  }
  return toLinux(currentDirectory() + "\\" + std::string(name));
}

std::string toWindows(const fs::path& linuxPath) {
  fs::path absolute = linuxPath.is_absolute() ? linuxPath : fs::absolute(linuxPath);
  absolute = absolute.lexically_normal();
  auto convert = [](std::string s) {
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  };
  fs::path windows = windowsDir().lexically_normal();
  auto rel = absolute.lexically_relative(windows);
  if (!rel.empty() && *rel.begin() != "..") {
    std::string tail = rel == "." ? "" : "\\" + convert(rel.string());
    return kWindowsDirName + tail;
  }
  std::string s = convert(absolute.string());
  if (s.size() > 1 && s.back() == '\\') s.pop_back();
  return "Z:" + s;
}

std::string currentDirectory() {
  std::lock_guard lock(mutex);
  if (!currentDir) {
    std::error_code ec;
    currentDir = toWindows(fs::current_path(ec));
  }
  return *currentDir;
}

void setCurrentDirectory(const std::string& windowsForm) {
  std::lock_guard lock(mutex);
  currentDir = windowsForm;
}

void reset() {
  std::lock_guard lock(mutex);
  currentDir.reset();
}

}  // namespace rd::paths
