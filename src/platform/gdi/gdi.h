// The C++ view of the GDI objects, for the screens and for tests: the pixels of a
// bitmap, the images of an icon, a brush's colour, what a device context drew.
// All of it belongs to the user-interface thread. A pointer handed out here stays
// valid until its handle is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/api/gdi.h"
#include "platform/api/types.h"

namespace rd::gdi {

// A decoded picture: 8-bit red, green, blue, alpha per pixel, top row first. The
// depth and colour table are those of the file it came from.
struct Dib {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;          // 1, 4, 8, 24 or 32
  std::vector<COLORREF> palette;  // the file's colour table (empty above 8 bits)
  std::vector<std::uint8_t> rgba;

  int paletteSize() const { return static_cast<int>(palette.size()); }
  COLORREF pixel(int x, int y) const;     // CLR_INVALID outside the picture
  std::uint8_t alpha(int x, int y) const;  // 0 outside the picture
  void setPixel(int x, int y, COLORREF color);
};

// Bounds for pictures the platform accepts; larger ones fail to load.
constexpr int kMaxDimension = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

// A .bmp file (BITMAPFILEHEADER, then a 40-byte, V4 or V5 header) with 1, 4, 8, 24 or
// 32 bits per pixel, uncompressed. Anything else, or data that does not hold up, is
// nullopt.
std::optional<Dib> decodeBmp(std::span<const std::uint8_t> file);

struct IconImage {
  Dib dib;               // alpha 0 where the icon is transparent
  bool fromPng = false;  // the entry was PNG-coded
};

struct Icon {
  std::vector<IconImage> images;  // in file order

  // The image nearest to the wanted size; at equal distance the larger, then the
  // deeper one. Null for an icon without images.
  const IconImage* closest(int width, int height) const;
};

// A whole .ico file. Entries of a kind the platform does not draw (other depths,
// compressed or interlaced PNG forms) are left out; damaged data fails the whole file.
std::optional<Icon> decodeIco(std::span<const std::uint8_t> file);

// Objects behind handles.
const Dib* bitmap(HBITMAP handle);
HBITMAP createBitmap(Dib dib);  // released with DeleteObject
const Icon* icon(HICON handle);
HICON createIcon(Icon icon);  // a private icon, released with DestroyIcon

struct BrushInfo {
  COLORREF color = 0;   // for a system-colour brush, the colour of the moment
  bool hollow = false;  // NULL_BRUSH: paints nothing
  bool stock = false;   // stock and system-colour brushes survive DeleteObject
};
std::optional<BrushInfo> brush(HBRUSH handle);

// Brushes made by CreateSolidBrush since the process began, and those not yet deleted.
std::uint64_t brushesCreated();
std::size_t liveBrushes();

// What a device context was asked to draw, in order. Each entry keeps the colours in
// force when it was drawn.
enum class DrawKind { Text, FillRect, Icon };

struct DrawOp {
  DrawKind kind = DrawKind::Text;
  POINT pos{};  // text origin, icon corner
  RECT rect{};  // the filled rectangle; for an icon, the cell it is drawn in
  HICON icon = nullptr;
  HBRUSH brush = nullptr;
  COLORREF brushColor = CLR_INVALID;
  std::string text;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = OPAQUE;
};

struct DeviceContext {
  HWND window = nullptr;  // the window it paints; null for a memory DC
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  HBRUSH brush = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs only
  std::vector<DrawOp> ops;
};
const DeviceContext* deviceContext(HDC dc);

// For BeginPaint and GetDC: a DC that paints `window`, and its release, which hands
// back what was drawn. releaseDc refuses memory DCs (they go through DeleteDC).
HDC createWindowDc(HWND window);
bool releaseDc(HDC dc, std::vector<DrawOp>* drawn = nullptr);
std::size_t liveDcs();

// The system colours (GetSysColor). Tests set another scheme and put the standard
// one back with resetSysColors.
bool setSysColor(int index, COLORREF color);
void resetSysColors();

// The size DrawIcon draws at (the system's icon size).
constexpr int kIconSize = 32;

}  // namespace rd::gdi
