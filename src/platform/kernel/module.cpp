/*
 * Keeps the one registered module, its path and resource table, and answers the Win32 module and
 * resource calls from it. RdRegisterModule fills the table; FindResourceA then gives the address
 * of an entry as the handle, from which LoadResource, LockResource and SizeofResource work without
 * another search.
 */
#include "platform/kernel/module.h"

#include <cstring>
#include <vector>

#include "platform/api/kernel.h"

namespace rd::module {
namespace {

struct Module {
  std::string path;
  std::vector<RDRESOURCE> resources;
};

Module& mainModule() {
  static Module m;
  return m;
}

// Only compared here, never dereferenced. A null module is taken as this one too.
const HINSTANCE kMainInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));

bool sameType(LPCSTR a, LPCSTR b) {
  // An integer type is a number in the pointer's place, so strcmp must not read it; an integer
  // never equals a string type.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return std::strcmp(a, b) == 0;
}

}  // namespace

const RDRESOURCE* find(LPCSTR type, UINT id) {
  for (const auto& r : mainModule().resources)
    if (sameType(r.type, type) && r.id == id) return &r;
  return nullptr;
}

const RDRESOURCE* first(LPCSTR type) {
  const RDRESOURCE* best = nullptr;
  // Table order does not matter: ids 7, 3, 5 give 3. Of equal ids the earlier entry stays.
  for (const auto& r : mainModule().resources)
    if (sameType(r.type, type) && (!best || r.id < best->id)) best = &r;
  return best;
}

std::string path() { return mainModule().path; }

}  // namespace rd::module

using rd::module::find;

HINSTANCE RdRegisterModule(LPCSTR windowsPath, const RDRESOURCE* resources, int count) {
  auto& m = rd::module::mainModule();
  m.path = windowsPath ? windowsPath : "";
  // Replaces the whole table, so pointers from find and first and resource handles given out
  // before are no longer valid. A count of zero or less leaves it empty.
  m.resources.assign(resources, resources + (count > 0 ? count : 0));
  return rd::module::kMainInstance;
}

HMODULE GetModuleHandleA(LPCSTR name) { return name ? nullptr : rd::module::kMainInstance; }

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module && module != rd::module::kMainInstance) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::string& p = rd::module::mainModule().path;
  DWORD n = static_cast<DWORD>(p.size());
  // The zero needs a place too: a path of 10 characters fits a size of 11 and returns 10, while a
  // size of 10 gets 9 characters and the zero and returns 10 with the error set.
  if (n >= size) {
    // Cut and terminated, as Windows XP and later do.
    std::memcpy(buffer, p.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, p.c_str(), n + 1);
  return n;
}

// A resource handle is the address of its table entry; the data handle the same.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (module && module != rd::module::kMainInstance) return nullptr;
  if (!IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  const RDRESOURCE* r = find(type, id);
  if (!r) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return reinterpret_cast<HRSRC>(const_cast<RDRESOURCE*>(r));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return reinterpret_cast<HGLOBAL>(resource); }

LPVOID LockResource(HGLOBAL data) {
  if (!data) return nullptr;
  return const_cast<void*>(reinterpret_cast<const RDRESOURCE*>(data)->data);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? reinterpret_cast<const RDRESOURCE*>(resource)->size : 0;
}
