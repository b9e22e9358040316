// RegOpenKeyExA, RegCreateKeyExA, RegQueryValueExA, RegSetValueExA and RegCloseKey over the
// store. A handle remembers the path it was opened with and the rights it was given; the
// predefined roots carry every right the user has on them.
#include "platform/api/kernel.h"
#include "platform/api/registry.h"
#include "platform/base/trace.h"
#include "platform/registry/association.h"
#include "platform/registry/changes.h"
#include "platform/registry/state.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace rd::registry;
using rd::registry::detail::OpenKey;
using rd::registry::detail::Store;

// No exception leaves a Reg* function.
template <class Fn>
LSTATUS guarded(Fn&& fn) noexcept {
  // Memory exhaustion keeps its own code, and whatever else is thrown reads as a bad parameter. A
  // lock taken inside the lambda is released by the unwinding before either handler runs.
  try {
    return fn();
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_INVALID_PARAMETER;
  }
}

// Copies the path and rights out of the handle table, so callers keep no pointer into it.
// Predefined roots are tested first and need no table entry. Call it with the store's lock held.
LSTATUS resolve(Store& store, HKEY handle, OpenKey& out) {
  if (auto root = predefinedRoot(handle)) {
    out.path = KeyPath{*root, {}};
    // A root has no stored rights, so they are worked out at each call: reading only where the
    // store denies the path, everything otherwise.
    out.access = store.denied(out.path) ? KEY_READ : KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  const OpenKey* open = store.handles().find(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  out = *open;
  // Only a registry file mended by hand while the program runs can take a key away.
  return store.tree().find(out.path) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// With no names the result is the base key itself, so such an open gives a second handle to the
// same key.
KeyPath below(const KeyPath& base, const std::vector<std::string>& names) {
  KeyPath path = base;
  path.names.insert(path.names.end(), names.begin(), names.end());
  return path;
}

// The mapped rights are stored in the handle, and later calls test those instead of asking the
// store again. Callers check result for null and clear it beforehand, since it is set only on
// success.
LSTATUS openHandle(Store& store, const KeyPath& path, REGSAM desired, PHKEY result) {
  bool isDenied = store.denied(path);
  REGSAM access = mapAccess(desired, isDenied);
  if (isDenied && wantsWrite(access)) return ERROR_ACCESS_DENIED;
  *result = store.handles().add<HKEY>(std::make_unique<OpenKey>(OpenKey{path, access}));
  return ERROR_SUCCESS;
}

// The text stops at the first zero byte or at size, whichever comes first, but the count is the
// full size: the bytes a, b, 0, 0 give the text ab and "(4 bytes)". A null or empty name, the
// default value, shows as @.
std::string valueTrace(const std::string& key, const char* name, const BYTE* data, DWORD size) {
  std::string text;
  if (data) {
    const void* zero = std::memchr(data, 0, size);
    std::size_t length = zero ? static_cast<std::size_t>(static_cast<const BYTE*>(zero) - data) : size;
    text.assign(reinterpret_cast<const char*>(data), length);
  }
  std::string shownName = name && *name ? name : "@";
  return "reg write " + key + " " + shownName + " " + rd::trace::quoted(text) + " (" + std::to_string(size) + " bytes)";
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  return guarded([&]() -> LSTATUS {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store& store = Store::instance();
    // Held until the lambda returns, so the key found below is still there when its handle is
    // made.
    auto lock = store.lock();
    OpenKey parent;
    if (LSTATUS status = resolve(store, key, parent); status != ERROR_SUCCESS) return status;
    auto names = splitSubKey(subKey);
    if (!names) return ERROR_INVALID_PARAMETER;
    KeyPath path = below(parent.path, *names);
    if (!store.tree().find(path)) return ERROR_FILE_NOT_FOUND;
    return openHandle(store, path, desired, result);
  });
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired, LPSECURITY_ATTRIBUTES,
                        PHKEY result, LPDWORD disposition) {
  // Declared outside the lambda so that the trace lines are written after the store's lock is
  // released.
  std::vector<std::string> created;
  LSTATUS status = guarded([&]() -> LSTATUS {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store& store = Store::instance();
    auto lock = store.lock();
    OpenKey parent;
    if (LSTATUS s = resolve(store, key, parent); s != ERROR_SUCCESS) return s;
    auto names = splitSubKey(subKey);
    if (!names) return ERROR_INVALID_PARAMETER;
    // Asked of the parent even when the key exists already: a handle without this right cannot use
    // this call to open a subkey either.
    if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    KeyPath path = below(parent.path, *names);
    // Refuse the rights before creating anything, so a denied key stays as it was.
    if (store.tree().find(path) && store.denied(path) && wantsWrite(mapAccess(desired, true)))
      return ERROR_ACCESS_DENIED;
    if (LSTATUS s = createKeys(store, path, &created); s != ERROR_SUCCESS) return s;
    // createKeys lists each key it made, so an empty list means the whole path was there before.
    if (disposition) *disposition = created.empty() ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return openHandle(store, path, desired, result);
  });
  if (status == ERROR_SUCCESS && rd::trace::enabled())
    for (const auto& path : created) rd::trace::event("reg create " + path);
  return status;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
  return guarded([&]() -> LSTATUS {
    Store& store = Store::instance();
    auto lock = store.lock();
    OpenKey open;
    if (LSTATUS status = resolve(store, key, open); status != ERROR_SUCCESS) return status;
    // A buffer without a size pointer is refused because its length would be unknown.
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    // A null name and an empty one both mean the key's default value.
    const Value* value = store.tree().find(open.path)->value(valueName ? valueName : "");
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    auto size = static_cast<DWORD>(value->data.size());
    // Without a size pointer the call only tells whether the value exists and, if asked, its type.
    if (!dataSize) return ERROR_SUCCESS;
    // A buffer that is too small gets no bytes, only the size needed: for a 10-byte value and
    // *dataSize of 4 the call returns ERROR_MORE_DATA and sets *dataSize to 10. With null data the
    // test is skipped, so a caller can ask for the size and get success.
    if (data && *dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    // An empty value may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (data && size) std::memcpy(data, value->data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  // Both are filled under the lock and used after it, because valueWritten has to run outside the
  // lock.
  std::string line;
  KeyPath written;
  LSTATUS status = guarded([&]() -> LSTATUS {
    Store& store = Store::instance();
    auto lock = store.lock();
    OpenKey open;
    if (LSTATUS s = resolve(store, key, open); s != ERROR_SUCCESS) return s;
    std::string name = valueName ? valueName : "";
    if ((!data && dataSize) || !validValueName(name)) return ERROR_INVALID_PARAMETER;
    if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // Null data gets this far only with a size of zero, and then makes an empty value.
    std::vector<BYTE> bytes(data, data + (data ? dataSize : 0));
    if (LSTATUS s = rd::registry::detail::writeValue(store, open.path, name, type, std::move(bytes));
        s != ERROR_SUCCESS)
      return s;
    if (rd::trace::enabled()) line = valueTrace(store.displayOf(open.path), valueName, data, dataSize);
    written = open.path;
    return ERROR_SUCCESS;
  });
  if (!line.empty()) rd::trace::event(line);
  if (status == ERROR_SUCCESS) {
    try {
      // The bytes are copied from the caller's data again, since the first copy was moved into
      // writeValue.
      rd::registry::association::valueWritten(written, valueName ? valueName : "", type,
                                              std::vector<BYTE>(data, data + (data ? dataSize : 0)));
    } catch (...) {
      // The value is stored; the desktop's copy of the association is only a courtesy.
    }
  }
  return status;
}

// Roots are not in the handle table, so closing one succeeds and changes nothing. For other
// handles, one that the table does not hold gives ERROR_INVALID_HANDLE.
LSTATUS RegCloseKey(HKEY key) {
  return guarded([&]() -> LSTATUS {
    if (predefinedRoot(key)) return ERROR_SUCCESS;
    Store& store = Store::instance();
    auto lock = store.lock();
    return store.handles().remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  });
}
