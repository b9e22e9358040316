/*
 * Wraps GDI objects, device contexts and menus in C++ objects that hold one handle each. GDI
 * objects and ordinary menus own their handle and release it on destruction. FromHandle instead
 * lends a wrapper from a map per type, the same one for the same handle until afx::freeTemporaries
 * empties the maps, so callers must not keep it beyond their handler. The message map entry for
 * control colours is built here too, turning raw message parameters into typed handles.
 */
#include "afx/gdi.h"

#include <memory>

#include "afx/app.h"
#include "afx/temporaries.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  // A null handle, as from a failed load, was refused above, so the object held before survives a
  // failure.
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach empties the wrapper first, so even when the system refuses the deletion the handle is
  // not tried again by the destructor.
  BOOL ok = ::DeleteObject(Detach());
  return ok;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCEA(id), RT_BITMAP), MAKEINTRESOURCEA(id)));
}

int CBitmap::GetBitmap(BITMAP* info) const { return ::GetObjectA(m_hObject, sizeof(BITMAP), info); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

CDC* CDC::FromHandle(HDC dc) {
  static afx::TemporaryMap<HDC, CDC> temporaries;
  if (!dc) return nullptr;
  return temporaries.get(dc, [dc] {
    auto object = std::make_unique<CDC>();
    object->m_hDC = dc;
    return object;
  });
}

// BeginPaint validates the update region and the destructor ends the paint, so the object must
// live for the whole of the drawing.
CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd->m_hWnd) { m_hDC = ::BeginPaint(hwnd_, &m_ps); }

CPaintDC::~CPaintDC() { ::EndPaint(hwnd_, &m_ps); }

CMenu::~CMenu() {
  // A temporary stands for a menu that belongs to someone else, so clearing the map must not
  // destroy it.
  if (!temporary_) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
  static afx::TemporaryMap<HMENU, CMenu> temporaries;
  if (!menu) return nullptr;
  return temporaries.get(menu, [menu] {
    auto object = std::make_unique<CMenu>();
    object->m_hMenu = menu;
    object->temporary_ = true;
    return object;
  });
}

BOOL CMenu::Attach(HMENU menu) {
  // Unlike CGdiObject::Attach, a wrapper already holding a menu refuses another rather than
  // replacing it.
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) { return ::AppendMenuA(m_hMenu, flags, id, text); }

UINT CMenu::EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }

BOOL CMenu::SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked) {
  return ::SetMenuItemBitmaps(m_hMenu, position, flags, unchecked ? static_cast<HBITMAP>(*unchecked) : nullptr,
                              checked ? static_cast<HBITMAP>(*checked) : nullptr);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

AFX_MSGMAP_ENTRY afx::map::ctlColorEntry(std::function<HBRUSH(CCmdTarget*, HDC, HWND, UINT)> call) {
  return AFX_MSGMAP_ENTRY{WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,
                          [call](CCmdTarget* t, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                            // The messages are numbered in the order of the CTLCOLOR_ constants:
                            // WM_CTLCOLORDLG, 0x0136, less 0x0132 gives 4, CTLCOLOR_DLG.
                            UINT kind = msg - WM_CTLCOLORMSGBOX;  // CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC
                            return reinterpret_cast<LRESULT>(
                                call(t, reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), kind));
                          }};
}
