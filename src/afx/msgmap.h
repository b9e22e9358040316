// Message maps. A class's map is a table of entries, each routing one message, or one
// notification code of one control id, to a member handler; lookups go down the chain
// of base-class maps. The ON_... macros build typed entries, so a handler of the wrong
// signature does not compile, and the tables read like the library's own.
#pragma once

#include <functional>
#include <vector>

#include "platform/winapi.h"

// Names are enough here: the templates need the full classes only where a map is built.
class CCmdTarget;
class CWnd;
class CDC;

// One row of a map. The builders below fill it by position, so a field added or moved here means
// changing them too.
struct AFX_MSGMAP_ENTRY {
  UINT message = 0;    // WM_COMMAND for command and notification entries
  UINT lastMessage = 0;  // a range of messages (the WM_CTLCOLOR family), else == message
  UINT code = 0;       // WM_COMMAND entries: the notification code
  UINT id = 0;         // WM_COMMAND entries: the first control or command id
  // The end of the id range, included; ON_COMMAND and ON_CONTROL set it equal to id.
  UINT lastId = 0;
  // Null: default processing, the same as no entry.
  std::function<LRESULT(CCmdTarget*, UINT, WPARAM, LPARAM)> call;
};

// The base is a function, not a pointer to a table, so a base map in another source file is built
// when first asked for and start-up order does not matter.
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*base)();
  std::vector<AFX_MSGMAP_ENTRY> entries;
};

// Leaves the class in its public section, so members that follow need their own access specifier.
#define DECLARE_MESSAGE_MAP()                    \
 public:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();  \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and the list of entries, which END_MESSAGE_MAP must close. The table is built
// once, at the first call. GetMessageMap is virtual and gives the table of the object's real
// class, while GetThisMessageMap names one class's table for the chain. ThisClass is what the
// ON_... macros refer to, and an empty map leaves it unused.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    static const AFX_MSGMAP map{&baseClass::GetThisMessageMap, {
// Closes the entries, the map and the function. The comma left by the last entry is allowed in a
// braced list.
#define END_MESSAGE_MAP() \
  }                       \
  }                       \
  ;                       \
  return &map;            \
  }

namespace afx::map {

// Unchecked: it relies on a class's map being used only for objects of that class or one derived
// from it.
template <class T>
T* self(CCmdTarget* target) {
  return static_cast<T*>(target);
}

// For a single message; the code and id fields stay 0, as they count only for WM_COMMAND.
inline AFX_MSGMAP_ENTRY message(UINT msg, std::function<LRESULT(CCmdTarget*, UINT, WPARAM, LPARAM)> call) {
  return AFX_MSGMAP_ENTRY{msg, msg, 0, 0, 0, std::move(call)};
}

// The handler gets no arguments, so one serving a range of ids is not told which id it was. The
// macros name T explicitly, which lets a handler inherited from a base class convert to a member
// of T.
template <class T>
AFX_MSGMAP_ENTRY control(UINT code, UINT id, UINT lastId, void (T::*fn)()) {
  return AFX_MSGMAP_ENTRY{WM_COMMAND, WM_COMMAND, code, id, lastId, [fn](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {
                            (self<T>(t)->*fn)();
                            return 0;
                          }};
}

// The handler's result goes back to the sender unchanged, unlike the void handlers, for which 0 is
// returned.
template <class T>
AFX_MSGMAP_ENTRY userMessage(UINT msg, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return message(msg, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l) { return (self<T>(t)->*fn)(w, l); });
}

template <class T>
AFX_MSGMAP_ENTRY noArgs(UINT msg, void (T::*fn)()) {
  return message(msg, [fn](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {
    (self<T>(t)->*fn)();
    return 0;
  });
}

// The command is passed whole. The system uses its low four bits, so a handler masks with 0xFFF0
// before comparing it with an SC_ value.
template <class T>
AFX_MSGMAP_ENTRY sysCommand(void (T::*fn)(UINT, LPARAM)) {
  return message(WM_SYSCOMMAND, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
    (self<T>(t)->*fn)(static_cast<UINT>(w), l);
    return 0;
  });
}

template <class T>
AFX_MSGMAP_ENTRY timer(void (T::*fn)(UINT_PTR)) {
  return message(WM_TIMER, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM) -> LRESULT {
    (self<T>(t)->*fn)(static_cast<UINT_PTR>(w));
    return 0;
  });
}

// The returned cursor handle is itself the message's result.
template <class T>
AFX_MSGMAP_ENTRY queryDragIcon(HCURSOR (T::*fn)()) {
  return message(WM_QUERYDRAGICON,
                 [fn](CCmdTarget* t, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>((self<T>(t)->*fn)()); });
}

// The low word is the event. The high word, which can hold the child's id, is not passed on.
template <class T>
AFX_MSGMAP_ENTRY parentNotify(void (T::*fn)(UINT, LPARAM)) {
  return message(WM_PARENTNOTIFY, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
    (self<T>(t)->*fn)(LOWORD(w), l);
    return 0;
  });
}

// The second argument is 0 when the message comes from a ShowWindow call.
template <class T>
AFX_MSGMAP_ENTRY showWindow(void (T::*fn)(BOOL, UINT)) {
  return message(WM_SHOWWINDOW, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
    (self<T>(t)->*fn)(static_cast<BOOL>(w), static_cast<UINT>(l));
    return 0;
  });
}

template <class T>
AFX_MSGMAP_ENTRY mouse(UINT msg, void (T::*fn)(UINT, POINT)) {
  return message(msg, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
    // The casts to SHORT keep the sign: left of the main screen a low word of 0xFFF6 must read as
    // -10, not 65526.
    POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))), static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l)))};
    (self<T>(t)->*fn)(static_cast<UINT>(w), p);
    return 0;
  });
}

// The key data is split into the repeat count (low word) and the flags (high word).
template <class T>
AFX_MSGMAP_ENTRY character(void (T::*fn)(UINT, UINT, UINT)) {
  return message(WM_CHAR, [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
    (self<T>(t)->*fn)(static_cast<UINT>(w), LOWORD(static_cast<DWORD_PTR>(l)), HIWORD(static_cast<DWORD_PTR>(l)));
    return 0;
  });
}

// FALSE from the handler keeps the window minimized.
template <class T>
AFX_MSGMAP_ENTRY queryOpen(BOOL (T::*fn)()) {
  return message(WM_QUERYOPEN, [fn](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT { return (self<T>(t)->*fn)(); });
}

// The WM_CTLCOLOR family (WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC), with the kind of control.
AFX_MSGMAP_ENTRY ctlColorEntry(std::function<HBRUSH(CCmdTarget*, HDC, HWND, UINT)> call);
// Only declared here; the body is in afx/gdi.h.
template <class T>
AFX_MSGMAP_ENTRY ctlColor(HBRUSH (T::*fn)(CDC*, CWnd*, UINT));

}  // namespace afx::map

// The macros of the class library, in terms of the entries above.
#define ON_COMMAND(id, fn) afx::map::control<ThisClass>(0, id, id, &ThisClass::fn),
// The comma belongs to the macro, so entries follow one another without separators.
#define ON_CONTROL(code, id, fn) afx::map::control<ThisClass>(code, id, id, &ThisClass::fn),
// BN_CLICKED is 0, the code ON_COMMAND uses too, so either macro catches a button's click.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_MESSAGE(msg, fn) afx::map::userMessage<ThisClass>(msg, &ThisClass::fn),
// This and the other macros without a handler argument fix the handler's name, and the class must
// declare it with the matching signature.
#define ON_WM_SYSCOMMAND() afx::map::sysCommand<ThisClass>(&ThisClass::OnSysCommand),
#define ON_WM_PAINT() afx::map::noArgs<ThisClass>(WM_PAINT, &ThisClass::OnPaint),
#define ON_WM_QUERYDRAGICON() afx::map::queryDragIcon<ThisClass>(&ThisClass::OnQueryDragIcon),
#define ON_WM_RBUTTONUP() afx::map::mouse<ThisClass>(WM_RBUTTONUP, &ThisClass::OnRButtonUp),
#define ON_WM_MOUSEMOVE() afx::map::mouse<ThisClass>(WM_MOUSEMOVE, &ThisClass::OnMouseMove),
#define ON_WM_CHAR() afx::map::character<ThisClass>(&ThisClass::OnChar),
#define ON_WM_TIMER() afx::map::timer<ThisClass>(&ThisClass::OnTimer),
#define ON_WM_DESTROY() afx::map::noArgs<ThisClass>(WM_DESTROY, &ThisClass::OnDestroy),
#define ON_WM_CLOSE() afx::map::noArgs<ThisClass>(WM_CLOSE, &ThisClass::OnClose),
#define ON_WM_QUERYOPEN() afx::map::queryOpen<ThisClass>(&ThisClass::OnQueryOpen),
#define ON_WM_CTLCOLOR() afx::map::ctlColor<ThisClass>(&ThisClass::OnCtlColor),
#define ON_WM_PARENTNOTIFY() afx::map::parentNotify<ThisClass>(&ThisClass::OnParentNotify),
#define ON_WM_SHOWWINDOW() afx::map::showWindow<ThisClass>(&ThisClass::OnShowWindow),
