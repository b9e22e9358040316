// STATIC: texts, icons and pictures. A picture named in the template is loaded at
// creation and belongs to the control; one set by STM_SETIMAGE belongs to the caller.
#include "platform/api/gdi.h"
#include "platform/user/internal.h"

namespace rd::user {
namespace {

// Keeps for each control the picture it shows apart from the picture it must free. WM_CREATE loads
// the template's picture into both the shown and the own field, STM_SETIMAGE and STM_SETICON swap
// just the shown one, and WM_DESTROY frees just the own one. Screens hear of a swap through
// tellScreen and read the shown handle back with staticBitmap and staticIcon.
struct StaticState final : ControlState {
  WORD imageId = 0;  // from the template: the picture to load
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
  HBITMAP ownBitmap = nullptr;
  HICON ownIcon = nullptr;
};

std::unique_ptr<ControlState> makeState(const CreateArgs& args) {
  auto s = std::make_unique<StaticState>();
  s->imageId = args.imageId;
  return s;
}

UINT dialogCode(const Window&) { return DLGC_STATIC; }

LRESULT staticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  StaticState* s = stateOf<StaticState>(h);
  // A window without this class's state falls back to the default handling; a handle that is no
  // window answers 0.
  if (!w || !s) return w ? DefWindowProcA(h, msg, wParam, lParam) : 0;
  DWORD type = w->style & SS_TYPEMASK;
  switch (msg) {
    case WM_CREATE:
      // Loads when the control's type matches the kind of picture; a text control with an imageId
      // keeps both fields null.
      if (s->imageId && type == SS_ICON) s->icon = s->ownIcon = LoadIconA(w->instance, MAKEINTRESOURCEA(s->imageId));
      if (s->imageId && type == SS_BITMAP) s->bitmap = s->ownBitmap = LoadBitmapA(w->instance, MAKEINTRESOURCEA(s->imageId));
      return 0;
    case WM_DESTROY:
      // After a swap the template's picture is still held here and freed now, so a caller that got
      // it back from STM_SETIMAGE must not delete it.
      if (s->ownBitmap) DeleteObject(s->ownBitmap);
      if (s->ownIcon) DestroyIcon(s->ownIcon);
      s->bitmap = s->ownBitmap = nullptr;
      s->icon = s->ownIcon = nullptr;
      return 0;
    case STM_SETIMAGE: {
      // Any other image kind changes nothing and returns 0.
      LRESULT old = 0;
      if (wParam == IMAGE_BITMAP) {
        old = reinterpret_cast<LRESULT>(s->bitmap);
        s->bitmap = reinterpret_cast<HBITMAP>(lParam);
      } else if (wParam == IMAGE_ICON) {
        old = reinterpret_cast<LRESULT>(s->icon);
        s->icon = reinterpret_cast<HICON>(lParam);
      }
      tellScreen(h, Change::Image);
      invalidate(h, false);
      return old;
    }
    case STM_GETIMAGE:
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(s->bitmap);
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(s->icon);
      return 0;
    case STM_SETICON:
      // STM_SETICON carries the icon in wParam, STM_SETIMAGE in lParam.
      return staticProc(h, STM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->icon);
    case WM_SETTEXT:
      storeText(*w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      invalidate(h, false);
      return TRUE;
    case WM_GETDLGCODE:
      return dialogCode(*w);
    case WM_PAINT:
      // Pictures draw themselves; texts ask the parent for their colours first.
      paintWithParentColors(h, type != SS_ICON && type != SS_BITMAP ? WM_CTLCOLORSTATIC : 0);
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace

extern const WindowClass kStaticClass{WC_STATIC, staticProc, makeState, dialogCode, nullptr, nullptr};

// Lends the handle: the reader must not delete it.
HBITMAP staticBitmap(HWND control) {
  const StaticState* s = stateOf<StaticState>(control);
  return s ? s->bitmap : nullptr;
}

HICON staticIcon(HWND control) {
  const StaticState* s = stateOf<StaticState>(control);
  return s ? s->icon : nullptr;
}

}  // namespace rd::user
