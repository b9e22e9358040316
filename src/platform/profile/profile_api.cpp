// GetPrivateProfileStringA and WritePrivateProfileStringA over real INI files.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/base/regularfile.h"
#include "platform/base/trace.h"
#include "platform/kernel/paths.h"
#include "platform/profile/burst.h"
#include "platform/profile/cache.h"
#include "platform/profile/document.h"
#include "platform/profile/filestore.h"
#include "platform/profile/profile.h"
#include "platform/profile/scan.h"

namespace fs = std::filesystem;

namespace {

// A bare file name lives in the Windows directory, as on Windows.
std::optional<fs::path> resolve(LPCSTR fileName) {
  if (!fileName || !*fileName) return std::nullopt;
  std::string_view name(fileName);
  bool hasDrive = name.size() >= 2 && name[1] == ':';
  if (!hasDrive && name.find_first_of("\\/") == std::string_view::npos)
    return rd::paths::toLinux(std::string(rd::paths::kWindowsDirName) + "\\" + std::string(name));
  return rd::paths::toLinux(name);
}

DWORD copyText(std::string_view text, LPSTR buffer, DWORD size) {
  auto n = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

// Names each followed by a zero, and one more zero at the end; when they do not fit, the
// list is cut at size - 2 and still ends in two zeros.
DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  std::string list;
  for (const auto& name : names) {
    list += name;
    list += '\0';
  }
  if (list.empty()) {
    buffer[0] = '\0';
    if (size >= 2) buffer[1] = '\0';
    return 0;
  }
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  DWORD n = size - 2;
  std::memcpy(buffer, list.data(), n);
  buffer[n] = '\0';
  buffer[n + 1] = '\0';
  return n;
}

// Every section's name, the file read through once and not kept.
void namesOf(const fs::path& file, std::vector<std::string>& names) {
  int fd = rd::files::openRegular(file);
  if (fd < 0) return;
  if (rd::profile::scan::sectionNames(fd, names) != 0) names.clear();
  ::close(fd);
}

bool hasLineBreak(LPCSTR text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  try {
    std::lock_guard lock(rd::profile::burst::callMutex());
    rd::profile::burst::flush();  // a read sees every write made before it
    auto path = resolve(fileName);
    if (!section) {
      std::vector<std::string> names;
      if (path) namesOf(*path, names);
      return copyList(names, buffer, size);
    }
    rd::profile::cache::Located* at = nullptr;
    bool found = path && rd::profile::cache::current(*path, section, at) == 0;
    if (!key) return copyList(found ? at->doc.keyNames(section) : std::vector<std::string>(), buffer, size);
    if (found) {
      if (auto value = at->doc.value(section, key)) return copyText(*value, buffer, size);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
      fallback.remove_suffix(1);
    return copyText(fallback, buffer, size);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  buffer[0] = '\0';
  return 0;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  namespace store = rd::profile::store;
  // All three NULL asks to flush the cache: the writes made so far go to the disk, and the
  // file is read afresh at the next call.
  if (!section) {
    if (key || value) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(rd::profile::burst::callMutex());
    int error = rd::profile::burst::flush();
    rd::profile::cache::forget();
    return error ? fail(store::win32Error(error)) : TRUE;
  }
  if (!fileName || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
    return fail(ERROR_INVALID_PARAMETER);
  try {
    auto path = resolve(fileName);
    if (!path) return fail(ERROR_PATH_NOT_FOUND);

    std::lock_guard lock(rd::profile::burst::callMutex());
    rd::profile::burst::Edit edit{section, std::nullopt, std::nullopt};
    if (key) edit.key = key;
    if (key && value) edit.value = value;
    if (int e = rd::profile::burst::write(*path, std::move(edit))) return fail(store::win32Error(e));
    if (key && value && rd::trace::enabled())
      rd::trace::event(std::string("ini write ") + section + " " + key + " " + rd::trace::quoted(value));
    return TRUE;
  } catch (const std::bad_alloc&) {
    rd::profile::cache::forget();  // an edit may have stopped half way
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    rd::profile::cache::forget();
    return fail(ERROR_ACCESS_DENIED);
  }
}

namespace rd::profile {

std::vector<Section> readAll(const fs::path& file) {
  {
    std::lock_guard lock(burst::callMutex());
    burst::flush();
  }
  std::string bytes;
  if (store::readFile(file, bytes) != 0) return {};
  return Document::parse(bytes).sections();
}

}  // namespace rd::profile
