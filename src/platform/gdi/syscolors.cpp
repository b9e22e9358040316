// The system colours: the Windows 95 standard scheme, changeable for tests.
#include <array>
#include <memory>

#include "platform/api/user.h"
#include "platform/gdi/state.h"

namespace rd::gdi {
namespace {

constexpr int kColorCount = 31;

constexpr std::array<COLORREF, kColorCount> kStandard = {
    RGB(192, 192, 192),  // 0 scroll bar
    RGB(0, 128, 128),    // 1 desktop
    RGB(0, 0, 128),      // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(192, 192, 192),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(192, 192, 192),  // 10 active border
    RGB(192, 192, 192),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(0, 0, 128),      // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(192, 192, 192),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(192, 192, 192),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(0, 0, 0),        // 21 3-D dark shadow
    RGB(223, 223, 223),  // 22 3-D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(0, 0, 0),        // 25 (none)
    RGB(0, 0, 255),      // 26 hot-tracked item
    RGB(0, 0, 128),      // 27 active caption gradient
    RGB(128, 128, 128),  // 28 inactive caption gradient
    RGB(0, 0, 128),      // 29 menu highlight
    RGB(192, 192, 192),  // 30 menu bar
};

std::array<COLORREF, kColorCount>& colors() {
  static std::array<COLORREF, kColorCount> c = kStandard;
  return c;
}

bool valid(int index) { return index >= 0 && index < kColorCount && index != 25; }

}  // namespace

bool setSysColor(int index, COLORREF color) {
  if (!valid(index)) return false;
  colors()[static_cast<std::size_t>(index)] = color & 0x00FFFFFF;
  return true;
}

void resetSysColors() { colors() = kStandard; }

namespace detail {

COLORREF colorOf(const BrushObject& brush) {
  if (brush.sysColor >= 0) return colors()[static_cast<std::size_t>(brush.sysColor)];
  return brush.color;
}

}  // namespace detail
}  // namespace rd::gdi

DWORD GetSysColor(int index) {
  if (!rd::gdi::valid(index)) return 0;
  return rd::gdi::colors()[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  if (!rd::gdi::valid(index)) return nullptr;
  // One brush per colour for the whole process; it shows the colour of the moment.
  static std::array<HBRUSH, rd::gdi::kColorCount> brushes{};
  HBRUSH& slot = brushes[static_cast<std::size_t>(index)];
  if (!slot) {
    auto brush = std::make_unique<rd::gdi::detail::BrushObject>();
    brush->stock = true;
    brush->sysColor = index;
    slot = rd::gdi::detail::state().brushes.add<HBRUSH>(std::move(brush));
  }
  return slot;
}
