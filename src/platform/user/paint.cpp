// Painting: the update flag of a window, paint DCs, and the colour query that screens use.
#include "platform/api/gdi.h"
#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"
#include "platform/user/view.h"

#include <map>

using namespace rd::user;

namespace {
// What each window drew in its last paint, for screens and tests to look at.
std::map<HWND, std::vector<rd::gdi::DrawOp>>& lastPaints() {
  static std::map<HWND, std::vector<rd::gdi::DrawOp>> m;
  return m;
}
}  // namespace

// Clears the update flag and offers the whole client area as rcPaint, since no smaller update
// region is kept. An unknown window gets null and no DC.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = find(hwnd);
  if (!w || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->hdc = rd::gdi::createWindowDc(hwnd);
  paint->fErase = TRUE;
  paint->rcPaint = RECT{0, 0, w->client.cx, w->client.cy};
  w->needsPaint = false;
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return TRUE;
  std::vector<rd::gdi::DrawOp> drawn;
  // Releasing the DC hands over what was drawn on it, which replaces the window's earlier paint.
  rd::gdi::releaseDc(paint->hdc, &drawn);
  auto& paints = lastPaints();
  // Windows that are gone take their last paint with them.
  for (auto it = paints.begin(); it != paints.end();) it = find(it->first) ? std::next(it) : paints.erase(it);
  if (find(hwnd)) paints[hwnd] = std::move(drawn);
  return TRUE;
}

// The rectangle is ignored: the whole window is marked. A null handle marks every top-level window
// with its children, while a given window is marked alone.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  if (!hwnd) {
    for (HWND top : topLevelWindows()) invalidate(top, true);
    return TRUE;
  }
  if (!find(hwnd)) return FALSE;
  invalidate(hwnd, false);
  return TRUE;
}

// The message is sent, not posted, so the painting is over when this returns. A hidden window is
// skipped and keeps its flag, to be painted once visible.
BOOL UpdateWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (w->needsPaint && w->visible()) SendMessageA(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

HDC GetDC(HWND hwnd) { return rd::gdi::createWindowDc(hwnd); }

int ReleaseDC(HWND, HDC dc) {
  rd::gdi::releaseDc(dc);
  return 1;
}

namespace rd::user {

// Hidden windows are marked too; paintMessage passes over them until they are visible. The screen
// is told for each window, children before their parent.
void invalidate(HWND hwnd, bool withChildren) {
  Window* w = find(hwnd);
  if (!w) return;
  w->needsPaint = true;
  if (withChildren)
    for (HWND c : w->children) invalidate(c, true);
  tellScreen(hwnd, Change::Invalidated);
}

// Draws nothing itself: it opens and ends a paint, which clears the flag, and in between lets the
// parent set colours on the DC. A ctlColorMessage of 0 leaves the parent out.
void paintWithParentColors(HWND control, UINT ctlColorMessage) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  Window* w = find(control);
  if (w && w->parent && ctlColorMessage)
    SendMessageA(w->parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  EndPaint(control, &ps);
}

std::vector<rd::gdi::DrawOp> lastPaint(HWND hwnd) {
  auto it = lastPaints().find(hwnd);
  return it == lastPaints().end() ? std::vector<rd::gdi::DrawOp>{} : it->second;
}

// Sends the colour message with a temporary DC and reads back what the handler set on it, so the
// colours must be fetched before the DC is released. A child asks its parent, other windows answer
// for themselves. An unknown window gets the default Colors.
Colors controlColors(HWND control) {
  Window* w = find(control);
  Colors colors;
  if (!w) return colors;
  UINT msg = colorMessageOf(*w);
  HWND target = w->isChild() && w->parent ? w->parent : control;
  HDC dc = rd::gdi::createWindowDc(control);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(target, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  colors.text = GetTextColor(dc);
  colors.background = GetBkColor(dc);
  colors.brush = brush;
  rd::gdi::releaseDc(dc);
  return colors;
}

}  // namespace rd::user
