// What the files of this folder share (not part of the Win32 surface): the window table,
// the built-in classes, and the internal steps of creating, showing, activating and
// painting windows.
#pragma once

#include <optional>
#include <string>

#include "platform/winapi.h"
#include "platform/user/view.h"
#include "platform/user/window.h"

namespace rd::user {

// The window table (windowtable.cpp). find() is null for a handle that is not (or no
// longer) a window; a released window is freed at the next safe point.
Window* find(HWND hwnd);
Window& create(std::unique_ptr<Window> window);
void release(HWND hwnd);
void collectGarbage();
HWND topLevelOf(HWND hwnd);
// Whether the user can reach a window now: it and every window it lies in shown and
// enabled, and its top-level window not minimised (unless `evenMinimised`: the taskbar
// and the system menu reach a minimised window). When not, `why` says what stands in
// the way ("player is disabled").
bool reachable(HWND hwnd, std::string* why = nullptr, bool evenMinimised = false);
// A control's name in transcript lines, by its id (setControlNamer in view.h).
std::string controlName(HWND control);

// The state of a window of a built-in class, or null for a window of another class.
template <class State>
State* stateOf(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? dynamic_cast<State*>(w->state.get()) : nullptr;
}

struct CreateArgs {
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // window rectangle in pixels
  HWND parent = nullptr;
  HWND owner = nullptr;
  int id = 0;
  HINSTANCE instance = nullptr;
  WORD imageId = 0;              // statics: the picture to load
  void* createParams = nullptr;
  DLGPROC dialogProc = nullptr;  // dialogs: in place before the first message
  std::string name;              // dialogs: the template name
};

// A built-in class, described in its own file (kButtonClass in button.cpp, ...) and
// listed once in classes.cpp: its name (also the one transcripts show, "BUTTON#5"), its
// procedure, the state each of its windows starts with, and what the rest of the layer
// asks of it without a message. A question left null is answered as for a window of the
// program's own class.
struct WindowClass {
  const char* name;
  WNDPROC proc;
  std::unique_ptr<ControlState> (*makeState)(const CreateArgs& args);
  // What it answers WM_GETDLGCODE with before any key; the dialog manager knows push
  // buttons (DLGC_DEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON), buttons and labels that take a
  // mnemonic (DLGC_BUTTON, DLGC_STATIC) and edits (DLGC_HASSETSEL) by it. Otherwise 0.
  UINT (*dialogCode)(const Window& w);
  // The WM_CTLCOLOR* message its colours are asked with. Otherwise WM_CTLCOLORSTATIC.
  UINT (*colorMessage)(const Window& w);
  // What it shows, as one line (shownValue in view.h). Otherwise its window text.
  std::string (*shown)(const Window& w);
};

// The classes (classes.cpp): the built-in class of a name (any letter case), or null;
// what a window's class answers to the questions above.
const WindowClass* builtinClass(const std::string& name);
UINT dialogCodeOf(HWND hwnd);
UINT colorMessageOf(const Window& w);

// Creation (create.cpp).
HWND createWindow(const CreateArgs& args);

// Placement (placement.cpp): the frame around a top-level window's client area, and the
// client size that follows from the window rectangle.
struct Frame {
  int border = 0;
  int caption = 0;
};
Frame frameOf(DWORD style, bool dialog);
void setClientFromRect(Window& w);
// A point of a window's client area on the screen, and back; the point of a mouse
// message's lParam (signed: it may lie outside), and the lParam of a point; whether a
// point lies inside the client area.
POINT clientToScreen(HWND hwnd, POINT at);
POINT screenToClient(HWND hwnd, POINT at);
POINT pointOf(LPARAM lParam);
LPARAM lParamOf(POINT at);
bool inClient(HWND hwnd, POINT at);
// Moves or sizes a window as Windows does (SetWindowPos, and the window manager's moves):
// WM_WINDOWPOSCHANGING, which may change the place, the new rectangles with the screen
// told, then WM_WINDOWPOSCHANGED; false when the window went meanwhile. The default
// processing of WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE (movedOrSized).
bool moveWindow(HWND hwnd, RECT to, HWND insertAfter, UINT flags);
void movedOrSized(HWND hwnd, const WINDOWPOS& pos);

// The capture (capture.cpp) goes when its window, or a window it lies in, is disabled or
// destroyed.
void releaseCaptureWithin(HWND hwnd);

// ShowWindow without the transcript line (the dialog manager's and DefWindowProc's own;
// show.cpp).
BOOL showWindow(HWND hwnd, int cmd);

// Activation (activation.cpp).
void activate(HWND hwnd);
bool isActive(HWND hwnd);
// The next window to activate when `gone` stops being active: its owner if the user can
// reach it, else the most recent reachable top-level window.
HWND successorOf(HWND gone);
void forgetActive(HWND hwnd);  // a destroyed window is no longer the active one
// The window that takes the user's input in place of a disabled top-level window: the
// shown, enabled window it owns, or that window's own popup where a window it owns is
// disabled too (a dialog behind its message box); null when there is none.
HWND enabledPopupOf(HWND hwnd);

// Painting (paint.cpp): the update flag, with the screen told; a control's paint, for
// which the parent is asked for its colours (WM_CTLCOLOR*, none when 0) as a control
// does before it draws.
void invalidate(HWND hwnd, bool withChildren);
void paintWithParentColors(HWND control, UINT ctlColorMessage);
inline bool isCtlColorMessage(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

// Telling (screen.cpp, relations.cpp, attributes.cpp): the screen of a change; a
// control's parent of a notification code (WM_COMMAND); a window's text stored with the
// screen told but no message sent (the caller sends what its class sends).
void tellScreen(HWND hwnd, Change what);
void sendCommand(HWND control, WORD code);
void storeText(Window& w, std::string text);

// Hooks (hooks.cpp): the CBT hook at window creation.
void callCreateHooks(HWND hwnd, CREATESTRUCTA& cs);

// Dialogs (dialog.cpp): whether a window is one, the keyboard's first stop, a control's
// group (from the nearest control at or before it with WS_GROUP, or the first control,
// to the control before the next WS_GROUP), the focus as the dialog keyboard sets it (an
// edit's whole text selected), the dialog's window longs (DWLP_*; nothing for another
// index or window), the EndDialog result once it has ended, and the base units of its
// font.
bool isDialog(const Window& w);
HWND firstTabStop(HWND dialog);
std::vector<HWND> groupOf(HWND control);
void focusControl(HWND control);
std::optional<LONG_PTR> dialogLong(HWND dialog, int index);
bool setDialogLong(HWND dialog, int index, LONG_PTR value);
std::optional<INT_PTR> dialogEnded(HWND dialog);
SIZE dialogBaseUnits(HWND dialog);

// A popup menu's loop on the modal stack (modal.cpp).
void enterMenuLoop(HMENU menu);
void leaveMenuLoop(HMENU menu);

// System menus (menus.cpp).
HMENU systemMenuOf(HWND hwnd, bool createMissing);
void destroyMenusOf(HWND hwnd);
// As a system menu opens, its standard items greyed as the window stands now: Restore
// unless minimised or maximised, Move while maximised, Size without a sizing border or
// while minimised or maximised, Minimize and Maximize without their box or while already
// so. Nothing for another menu.
void setSystemMenuStates(HMENU menu);
// The modal menu loop (menus.cpp); returns the command chosen or 0.
UINT runMenuLoop(HMENU menu, int x, int y, UINT flags, HWND owner);
// The user's choice in the menu on top (0: dismissed); false with the reason if impossible.
bool chooseMenuItem(UINT id, std::string* why);

// Posted keyboard input goes to the window with the focus when it is taken from the queue.
inline const HWND kKeyboard = reinterpret_cast<HWND>(static_cast<intptr_t>(-16));

}  // namespace rd::user
