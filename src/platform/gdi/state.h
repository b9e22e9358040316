// The GDI objects behind the handles, shared by the files of this folder.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/handles.h"
#include "platform/gdi/gdi.h"

namespace rd::gdi::detail {

struct BitmapObject {
  Dib dib;
  bool stock = false;
};

struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;
  bool stock = false;
  int sysColor = -1;  // a GetSysColorBrush brush follows its system colour
};

struct IconObject {
  Icon icon;
  bool shared = false;  // loaded from a resource: one handle per resource, never destroyed
  std::uintptr_t resourceName = 0;
  std::vector<std::uint8_t> resourceBytes;  // what it was loaded from, to find it again
};

struct DcObject {
  DeviceContext view;
  bool memory = false;  // CreateCompatibleDC; otherwise a window's (or the screen's) DC
};

struct State {
  HandleTable<BitmapObject> bitmaps{HandleKind::Bitmap};
  HandleTable<BrushObject> brushes{HandleKind::Brush};
  HandleTable<IconObject> icons{HandleKind::Icon};
  HandleTable<DcObject> dcs{HandleKind::Dc};
  std::uint64_t brushesCreated = 0;
  std::size_t solidBrushesAlive = 0;
};

State& state();

BrushObject* findBrush(HBRUSH brush);
BitmapObject* findBitmap(HBITMAP bitmap);
COLORREF colorOf(const BrushObject& brush);
// The 1 x 1 monochrome bitmap a new memory DC holds.
HBITMAP defaultBitmap();
// True when some DC has the object selected (such objects cannot be deleted).
bool isSelected(HGDIOBJ object);

// The bytes of a resource of the main module, or an empty span.
std::span<const std::uint8_t> resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type);

}  // namespace rd::gdi::detail
