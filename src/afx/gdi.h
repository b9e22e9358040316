// Drawing objects of the class library: CGdiObject, CBitmap, CBrush, CDC, CPaintDC, CMenu.
// An object owns the handle attached to it and deletes it when destroyed.
#pragma once

#include "afx/wnd.h"

// Copying is forbidden because two owners would delete the same handle.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Assigning this directly bypasses Attach, so a handle already held would not be deleted.
  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  // The caller owns the returned handle from then on, and the object is empty.
  HGDIOBJ Detach();
  BOOL DeleteObject();
};

class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT id);
  // Lets the object stand where the platform wants a handle; ownership does not move with it.
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
  int GetBitmap(BITMAP* info) const;
};

class CBrush : public CGdiObject {
 public:
  BOOL CreateSolidBrush(COLORREF color);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
};

// Borrows its device context: the destructor releases nothing. Whoever obtained the handle must
// give it back, as CPaintDC does for its own.
class CDC {
 public:
  CDC() = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT
  static CDC* FromHandle(HDC dc);

  // Returns the previous colour, so a caller can put it back; SetBkColor and SetBkMode work the
  // same way.
  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  void FillRect(LPCRECT rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }
};

// Meant as a local in a WM_PAINT handler, where its scope spans BeginPaint to EndPaint.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  // Filled by BeginPaint and handed back unchanged to EndPaint.
  PAINTSTRUCT m_ps{};

 private:
  HWND hwnd_;
};

class CMenu {
 public:
  CMenu() = default;
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }  // NOLINT
  static CMenu* FromHandle(HMENU menu);

  BOOL Attach(HMENU menu);
  HMENU Detach();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  // The defaults suit a separator, which needs neither id nor text.
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  UINT EnableMenuItem(UINT id, UINT enable);
  BOOL SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked);
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

 private:
  // Set by FromHandle alone; it keeps the destructor from destroying a menu that belongs to
  // others.
  bool temporary_ = false;
};

// Defined here and not beside the other entries, because it needs CDC complete. A source file with
// ON_WM_CTLCOLOR in its map must include this header.
template <class T>
AFX_MSGMAP_ENTRY afx::map::ctlColor(HBRUSH (T::*fn)(CDC*, CWnd*, UINT)) {
  return ctlColorEntry([fn](CCmdTarget* t, HDC dc, HWND wnd, UINT kind) {
    return (self<T>(t)->*fn)(CDC::FromHandle(dc), CWnd::FromHandle(wnd), kind);
  });
}
