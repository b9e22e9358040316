/*
 * Wraps drawing and menu handles in objects. An owned handle enters through Attach and leaves
 * through Detach or a deleting call, which empties the member first. FromHandle serves handles
 * that belong to others: it finds or makes a temporary object in a static map, and that object
 * never frees the handle.
 */
#include "afx/gdi.h"

#include <map>
#include <memory>

#include "afx/app.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // A failed load or creation passes null here, and the object keeps what it held.
  if (!object) return FALSE;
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
  BOOL ok = ::DeleteObject(Detach());
  return ok;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCEA(id), RT_BITMAP), MAKEINTRESOURCEA(id)));
}

int CBitmap::GetBitmap(BITMAP* info) const { return ::GetObjectA(m_hObject, sizeof(BITMAP), info); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

CDC* CDC::FromHandle(HDC dc) {
  // Temporary objects for the device contexts handlers receive; a DC handle is never
  // reused by the platform, so stale entries only cost a little memory until pruned.
  static std::map<HDC, std::unique_ptr<CDC>> temporaries;
  if (!dc) return nullptr;
  // With 65 entries the whole map is emptied, which ends the pointers handed out earlier; a
  // handler must not keep one after it returns.
  if (temporaries.size() > 64) temporaries.clear();
  auto& slot = temporaries[dc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = dc;
  }
  return slot.get();
}

// BeginPaint also marks the window's area as painted; without it WM_PAINT would keep coming.
CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd->m_hWnd) { m_hDC = ::BeginPaint(hwnd_, &m_ps); }

CPaintDC::~CPaintDC() { ::EndPaint(hwnd_, &m_ps); }

CMenu::~CMenu() {
  if (!temporary_) DestroyMenu();
}

// The same handle gives the same object until the program ends.
CMenu* CMenu::FromHandle(HMENU menu) {
  static std::map<HMENU, std::unique_ptr<CMenu>> temporaries;
  if (!menu) return nullptr;
  auto& slot = temporaries[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
    slot->temporary_ = true;
  }
  return slot.get();
}

BOOL CMenu::Attach(HMENU menu) {
  // Unlike CGdiObject::Attach, refuses while a menu is held instead of replacing it.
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
  // Submenus attached to the menu are destroyed with it.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) { return ::AppendMenuA(m_hMenu, flags, id, text); }

// Returns the item's previous state, or -1 as an unsigned value when there is no such item.
UINT CMenu::EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }

// The menu does not take over the bitmaps, so they must outlive their use in it.
BOOL CMenu::SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked) {
  return ::SetMenuItemBitmaps(m_hMenu, position, flags, unchecked ? static_cast<HBITMAP>(*unchecked) : nullptr,
                              checked ? static_cast<HBITMAP>(*checked) : nullptr);
}

// With TPM_RETURNCMD in flags the result is the chosen command id, 0 for none.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

AFX_MSGMAP_ENTRY afx::map::ctlColorEntry(std::function<HBRUSH(CCmdTarget*, HDC, HWND, UINT)> call) {
  return AFX_MSGMAP_ENTRY{WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,
                          [call](CCmdTarget* t, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                            // WM_CTLCOLOREDIT is 0x133 and the base 0x132, so an edit control
                            // gives 1, CTLCOLOR_EDIT.
                            UINT kind = msg - WM_CTLCOLORMSGBOX;  // CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC
                            return reinterpret_cast<LRESULT>(
                                call(t, reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), kind));
                          }};
}
