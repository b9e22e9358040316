// Bitmaps from the module's resources: LoadBitmapA and COMCTL32's CreateMappedBitmap.
#include <memory>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/gdi/state.h"

namespace rd::gdi::detail {

std::span<const std::uint8_t> resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  // A null instance names the system's own pictures, of which this platform has none.
  if (!instance) return {};
  HRSRC resource = FindResourceA(instance, name, type);
  if (!resource) return {};
  HGLOBAL loaded = LoadResource(instance, resource);
  const void* data = LockResource(loaded);
  DWORD size = SizeofResource(instance, resource);
  if (!data || size == 0) return {};
  return {static_cast<const std::uint8_t*>(data), size};
}

namespace {

std::optional<Dib> loadResourceBitmap(HINSTANCE instance, LPCSTR name) {
  auto bytes = resourceBytes(instance, name, RT_BITMAP);
  if (bytes.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  auto dib = decodeBmp(bytes);
  if (!dib) SetLastError(ERROR_BAD_FORMAT);
  return dib;
}

HBITMAP add(Dib dib) {
  auto object = std::make_unique<BitmapObject>();
  object->dib = std::move(dib);
  return state().bitmaps.add<HBITMAP>(std::move(object));
}

// Replaces each colour equal to a "from" entry by its "to" entry; the first matching
// entry wins, so one colour is never mapped twice.
void mapColors(Dib& dib, const std::vector<COLORMAP>& map) {
  auto mapped = [&](COLORREF c) {
    for (const COLORMAP& m : map)
      if ((m.from & 0x00FFFFFF) == c) return m.to & 0x00FFFFFF;
    return c;
  };
  for (COLORREF& entry : dib.palette) entry = mapped(entry);
  for (std::size_t i = 0; i + 3 < dib.rgba.size(); i += 4) {
    COLORREF c = mapped(RGB(dib.rgba[i], dib.rgba[i + 1], dib.rgba[i + 2]));
    dib.rgba[i] = GetRValue(c);
    dib.rgba[i + 1] = GetGValue(c);
    dib.rgba[i + 2] = GetBValue(c);
  }
}

}  // namespace
}  // namespace rd::gdi::detail

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  auto dib = rd::gdi::detail::loadResourceBitmap(instance, name);
  if (!dib) return nullptr;
  return rd::gdi::detail::add(std::move(*dib));
}

HBITMAP CreateMappedBitmap(HINSTANCE instance, INT_PTR idBitmap, UINT /*flags*/, LPCOLORMAP colorMap, int numMaps) {
  if (idBitmap <= 0 || idBitmap > 0xFFFF) return nullptr;
  auto dib = rd::gdi::detail::loadResourceBitmap(instance, MAKEINTRESOURCEA(static_cast<UINT>(idBitmap)));
  if (!dib) return nullptr;
  std::vector<COLORMAP> map;
  if (!colorMap) {
    // The button colours as they are now; a later change of scheme leaves this
    // bitmap as it is.
    map = {
        {RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
        {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
        {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
        {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)},
    };
  } else if (numMaps > 0) {
    map.assign(colorMap, colorMap + numMaps);
  }
  rd::gdi::detail::mapColors(*dib, map);
  return rd::gdi::detail::add(std::move(*dib));
}
