// Brushes, stock objects, DeleteObject and GetObjectA, and the object tables.
#include <array>
#include <cstring>
#include <memory>

#include "platform/gdi/state.h"

namespace rd::gdi {
namespace detail {

// Built on the first call, so code that runs during start-up in another source gets a finished
// object whatever the initialisation order.
State& state() {
  static State s;
  return s;
}

BrushObject* findBrush(HBRUSH brush) { return state().brushes.find(brush); }
BitmapObject* findBitmap(HBITMAP bitmap) { return state().bitmaps.find(bitmap); }

// One black, opaque, monochrome pixel, made on the first call and shared by later ones. The stock
// flag makes DeleteObject leave it alone.
HBITMAP defaultBitmap() {
  static HBITMAP stock = [] {
    auto object = std::make_unique<BitmapObject>();
    object->stock = true;
    object->dib.width = 1;
    object->dib.height = 1;
    object->dib.bitsPerPixel = 1;
    object->dib.palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
    object->dib.rgba = {0, 0, 0, 255};
    return state().bitmaps.add<HBITMAP>(std::move(object));
  }();
  return stock;
}

// Looks through all device contexts, comparing both the brush and the bitmap, so one function
// serves both kinds of object in DeleteObject.
bool isSelected(HGDIOBJ object) {
  bool found = false;
  state().dcs.forEach([&](std::uintptr_t, const DcObject& dc) {
    if (dc.view.brush == object || dc.view.bitmap == object) found = true;
  });
  return found;
}

}  // namespace detail

using detail::state;

const Dib* bitmap(HBITMAP handle) {
  auto* object = detail::findBitmap(handle);
  return object ? &object->dib : nullptr;
}

// Takes a picture only if its pixels match its size exactly: 2 by 3 needs 24 bytes. Code that
// indexes rgba by width and height can then rely on it. The product is formed in size_t, not int.
HBITMAP createBitmap(Dib dib) {
  if (dib.width <= 0 || dib.height <= 0 ||
      dib.rgba.size() != static_cast<std::size_t>(dib.width) * static_cast<std::size_t>(dib.height) * 4)
    return nullptr;
  auto object = std::make_unique<detail::BitmapObject>();
  object->dib = std::move(dib);
  return state().bitmaps.add<HBITMAP>(std::move(object));
}

std::optional<BrushInfo> brush(HBRUSH handle) {
  auto* object = detail::findBrush(handle);
  if (!object) return std::nullopt;
  // The colour is worked out at each call rather than kept from creation, so a brush that follows
  // a system colour reports the present one.
  return BrushInfo{detail::colorOf(*object), object->hollow, object->stock};
}

// CreateSolidBrush raises both counters and DeleteObject lowers only the second. Stock brushes
// from GetStockObject touch neither.
std::uint64_t brushesCreated() { return state().brushesCreated; }
std::size_t liveBrushes() { return state().solidBrushesAlive; }

}  // namespace rd::gdi

using rd::gdi::detail::state;

HBRUSH CreateSolidBrush(COLORREF color) {
  auto object = std::make_unique<rd::gdi::detail::BrushObject>();
  // Keeps the three colour bytes and drops the top one: 0x01FF0000 becomes 0x00FF0000.
  object->color = color & 0x00FFFFFF;
  state().brushesCreated++;
  state().solidBrushesAlive++;
  return state().brushes.add<HBRUSH>(std::move(object));
}

HGDIOBJ GetStockObject(int index) {
  // White, light grey, grey, dark grey, black and the null brush, made once.
  static constexpr std::array<COLORREF, 6> kColors = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                                      RGB(64, 64, 64),    RGB(0, 0, 0),       RGB(0, 0, 0)};
  static std::array<HBRUSH, 6> stock{};
  if (index < WHITE_BRUSH || index > NULL_BRUSH) return nullptr;
  // The index is used directly as the array position, so kColors must stay in the order of the
  // stock constants. The same handle is returned on every later call.
  HBRUSH& slot = stock[static_cast<std::size_t>(index)];
  if (!slot) {
    auto object = std::make_unique<rd::gdi::detail::BrushObject>();
    object->color = kColors[static_cast<std::size_t>(index)];
    object->hollow = index == NULL_BRUSH;
    object->stock = true;
    slot = state().brushes.add<HBRUSH>(std::move(object));
  }
  return slot;
}

// Tries the handle as a bitmap, then as a brush; an unknown one gives FALSE. An object still
// selected in a device context is kept and reported as FALSE, since removing it would leave that
// context with a dead handle.
BOOL DeleteObject(HGDIOBJ object) {
  auto& s = state();
  if (auto* b = s.bitmaps.find(object)) {
    if (b->stock) return TRUE;  // deleting a stock object is harmless
    if (rd::gdi::detail::isSelected(object)) return FALSE;
    s.bitmaps.remove(object);
    return TRUE;
  }
  if (auto* b = s.brushes.find(object)) {
    if (b->stock) return TRUE;
    if (rd::gdi::detail::isSelected(object)) return FALSE;
    s.brushes.remove(object);
    // Keeps liveBrushes in step; stock brushes, which were never counted, have returned earlier.
    s.solidBrushesAlive--;
    return TRUE;
  }
  return FALSE;
}

// Describes bitmaps only; other handles give 0. A null buffer asks for the size needed, and a
// buffer that is too small is left untouched. As an example of the row size, 5 pixels of 24 bits
// are 120 bits, which round up to 8 words or 16 bytes.
int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  auto* b = state().bitmaps.find(object);
  if (!b) return 0;
  if (!out) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  const rd::gdi::Dib& dib = b->dib;
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = dib.width;
  bm.bmHeight = dib.height;
  // A device-dependent bitmap's rows are whole 16-bit words.
  bm.bmWidthBytes = ((dib.width * dib.bitsPerPixel + 15) / 16) * 2;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(dib.bitsPerPixel);
  bm.bmBits = nullptr;
  std::memcpy(out, &bm, sizeof bm);
  return static_cast<int>(sizeof bm);
}
