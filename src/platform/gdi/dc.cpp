// Device contexts. A DC draws nothing itself: it records what it was asked to draw,
// with the colours in force, for the screen (and tests) to read.
#include <memory>

#include "platform/api/user.h"
#include "platform/gdi/state.h"

namespace rd::gdi {
namespace {

detail::DcObject* findDc(HDC dc) { return detail::state().dcs.find(dc); }

// A memory DC starts with the default bitmap selected, a window DC with none; both start with the
// white brush.
HDC addDc(HWND window, bool memory) {
  auto object = std::make_unique<detail::DcObject>();
  object->memory = memory;
  object->view.window = window;
  object->view.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  object->view.bitmap = memory ? detail::defaultBitmap() : nullptr;
  return detail::state().dcs.add<HDC>(std::move(object));
}

// The colours are copied into the operation, so changing them on the DC later does not alter what
// is already recorded.
DrawOp opFor(const DeviceContext& view, DrawKind kind) {
  DrawOp op;
  op.kind = kind;
  op.textColor = view.textColor;
  op.bkColor = view.bkColor;
  op.bkMode = view.bkMode;
  return op;
}

// FillRect also takes a system colour index plus one in place of a brush.
HBRUSH brushArgument(HBRUSH brush) {
  // A value of 16 means system colour 15. Handles from a HandleTable start above 32 bits, so these
  // small values cannot collide with one.
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value >= 1 && value <= 31) return GetSysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

}  // namespace

// The pointer leads into the DC object itself and is valid only until that DC is released or
// deleted.
const DeviceContext* deviceContext(HDC dc) {
  auto* object = findDc(dc);
  return object ? &object->view : nullptr;
}

HDC createWindowDc(HWND window) { return addDc(window, false); }

// Ends window DCs only; memory DCs end in DeleteDC, and each function refuses the other's kind.
// The recorded operations are moved out before remove, which destroys the object that holds them.
bool releaseDc(HDC dc, std::vector<DrawOp>* drawn) {
  auto* object = findDc(dc);
  if (!object || object->memory) return false;
  if (drawn) *drawn = std::move(object->view.ops);
  detail::state().dcs.remove(dc);
  return true;
}

std::size_t liveDcs() { return detail::state().dcs.size(); }

}  // namespace rd::gdi

using rd::gdi::findDc;

HDC CreateCompatibleDC(HDC dc) {
  // A null DC is accepted, any other must be live. Nothing is taken over from it: the new DC has
  // its own default state.
  if (dc && !findDc(dc)) return nullptr;
  return rd::gdi::addDc(nullptr, true);
}

BOOL DeleteDC(HDC dc) {
  auto* object = findDc(dc);
  if (!object || !object->memory) return FALSE;
  rd::gdi::detail::state().dcs.remove(dc);
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto* object = findDc(dc);
  if (!object) return CLR_INVALID;
  COLORREF previous = object->view.textColor;
  object->view.textColor = color;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  auto* object = findDc(dc);
  return object ? object->view.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto* object = findDc(dc);
  if (!object) return CLR_INVALID;
  COLORREF previous = object->view.bkColor;
  object->view.bkColor = color;
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  auto* object = findDc(dc);
  return object ? object->view.bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  auto* object = findDc(dc);
  // Failure is 0, which cannot be mistaken for a previous mode, since TRANSPARENT is 1 and OPAQUE
  // is 2.
  if (!object || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = object->view.bkMode;
  object->view.bkMode = mode;
  return previous;
}

// Looks the handle up as a brush, then as a bitmap, and refuses everything else with null. The
// result is the object replaced, which the caller can select again to restore the DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto* target = findDc(dc);
  if (!target || !object) return nullptr;
  auto& view = target->view;
  if (rd::gdi::detail::findBrush(static_cast<HBRUSH>(object))) {
    HBRUSH previous = view.brush;
    view.brush = static_cast<HBRUSH>(object);
    return previous;
  }
  if (auto* bitmap = rd::gdi::detail::findBitmap(static_cast<HBITMAP>(object))) {
    // Only a memory DC holds a bitmap, and a bitmap is in one DC at a time.
    if (!target->memory) return nullptr;
    // Reselecting the bitmap this DC already holds succeeds here, ahead of the test that refuses a
    // bitmap in use.
    if (view.bitmap == object) return object;
    // Stock bitmaps skip this test and may sit in several DCs at once.
    if (!bitmap->stock && rd::gdi::detail::isSelected(object)) return nullptr;
    HBITMAP previous = view.bitmap;
    view.bitmap = static_cast<HBITMAP>(object);
    return previous;
  }
  return nullptr;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  auto* object = findDc(dc);
  if (!object || length < 0 || (!text && length > 0)) return FALSE;
  auto op = rd::gdi::opFor(object->view, rd::gdi::DrawKind::Text);
  op.pos = {x, y};
  // Exactly `length` bytes are copied, so the text needs no closing zero but must be that long. A
  // null text gets this far only with length 0.
  op.text.assign(text ? text : "", static_cast<std::size_t>(length));
  object->view.ops.push_back(std::move(op));
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto* object = findDc(dc);
  if (!object || !rect) return 0;
  brush = rd::gdi::brushArgument(brush);
  auto* b = rd::gdi::detail::findBrush(brush);
  if (!b) return 0;
  // Success without a record, so readers of the operations never see a hollow fill.
  if (b->hollow) return 1;  // the null brush paints nothing
  auto op = rd::gdi::opFor(object->view, rd::gdi::DrawKind::FillRect);
  op.rect = *rect;
  op.brush = brush;
  // The colour is worked out now and kept beside the handle, so a reader of the record need not
  // look the brush up.
  op.brushColor = rd::gdi::detail::colorOf(*b);
  object->view.ops.push_back(std::move(op));
  return 1;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  auto* object = findDc(dc);
  if (!object || !rd::gdi::icon(icon)) return FALSE;
  auto op = rd::gdi::opFor(object->view, rd::gdi::DrawKind::Icon);
  op.pos = {x, y};
  // `pos` keeps the corner asked for, `rect` the kIconSize square that starts there.
  op.rect = {x, y, x + rd::gdi::kIconSize, y + rd::gdi::kIconSize};
  op.icon = icon;
  object->view.ops.push_back(std::move(op));
  return TRUE;
}
