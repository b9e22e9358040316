// Icons: LoadIconA from RT_GROUP_ICON resources (the bytes of a whole .ico file),
// DestroyIcon, and icons made by the platform itself.
#include <algorithm>
#include <memory>

#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/gdi/state.h"

namespace rd::gdi {

const Icon* icon(HICON handle) {
  auto* object = detail::state().icons.find(handle);
  return object ? &object->icon : nullptr;
}

HICON createIcon(Icon icon) {
  if (icon.images.empty()) return nullptr;
  auto object = std::make_unique<detail::IconObject>();
  object->icon = std::move(icon);
  return detail::state().icons.add<HICON>(std::move(object));
}

}  // namespace rd::gdi

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  using namespace rd::gdi::detail;
  auto bytes = resourceBytes(instance, name, RT_GROUP_ICON);
  if (bytes.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // A resource icon is shared: every load of it returns the same handle. The bytes
  // are compared too, so that a module registered anew never gets a stale icon.
  auto nameValue = reinterpret_cast<std::uintptr_t>(name);
  HICON found = nullptr;
  state().icons.forEach([&](std::uintptr_t value, const IconObject& object) {
    if (object.shared && object.resourceName == nameValue &&
        std::equal(object.resourceBytes.begin(), object.resourceBytes.end(), bytes.begin(), bytes.end()))
      found = reinterpret_cast<HICON>(value);
  });
  if (found) return found;

  auto decoded = rd::gdi::decodeIco(bytes);
  if (!decoded) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  auto object = std::make_unique<IconObject>();
  object->icon = std::move(*decoded);
  object->shared = true;
  object->resourceName = nameValue;
  object->resourceBytes.assign(bytes.begin(), bytes.end());
  return state().icons.add<HICON>(std::move(object));
}

BOOL DestroyIcon(HICON icon) {
  auto& icons = rd::gdi::detail::state().icons;
  auto* object = icons.find(icon);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared icon stays for the others that loaded it.
  if (!object->shared) icons.remove(icon);
  return TRUE;
}
