// STATIC: texts, icons and pictures. A picture named in the template is loaded at
// creation and belongs to the control; one set by STM_SETIMAGE belongs to the caller.
#include "platform/api/gdi.h"
#include "platform/user/internal.h"

namespace rd::user {
LRESULT staticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  if (!w) return 0;
  DWORD type = w->style & SS_TYPEMASK;
  switch (msg) {
    case WM_CREATE:
      if (w->imageId && type == SS_ICON) w->image.icon = w->image.ownIcon = LoadIconA(w->instance, MAKEINTRESOURCEA(w->imageId));
      if (w->imageId && type == SS_BITMAP)
        w->image.bitmap = w->image.ownBitmap = LoadBitmapA(w->instance, MAKEINTRESOURCEA(w->imageId));
      return 0;
    case WM_DESTROY:
      if (w->image.ownBitmap) DeleteObject(w->image.ownBitmap);
      if (w->image.ownIcon) DestroyIcon(w->image.ownIcon);
      w->image = StaticState{};
      return 0;
    case STM_SETIMAGE: {
      LRESULT old = 0;
      if (wParam == IMAGE_BITMAP) {
        old = reinterpret_cast<LRESULT>(w->image.bitmap);
        w->image.bitmap = reinterpret_cast<HBITMAP>(lParam);
      } else if (wParam == IMAGE_ICON) {
        old = reinterpret_cast<LRESULT>(w->image.icon);
        w->image.icon = reinterpret_cast<HICON>(lParam);
      }
      notify(h, Change::Image);
      invalidate(h, false);
      return old;
    }
    case STM_GETIMAGE:
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(w->image.bitmap);
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(w->image.icon);
      return 0;
    case STM_SETICON:
      return staticProc(h, STM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(w->image.icon);
    case WM_SETTEXT:
      storeText(*w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      invalidate(h, false);
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT:
      // Pictures draw themselves; texts ask the parent for their colours first.
      paintWithParentColors(h, type != SS_ICON && type != SS_BITMAP ? WM_CTLCOLORSTATIC : 0);
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace rd::user
