// BUTTON: push buttons, check boxes, radio buttons and group boxes. A press takes the
// capture and pushes the button in; while it is held the button is pushed in only with
// the mouse over it; the release lets the capture go and clicks if it is over the button.
#include "platform/user/internal.h"

namespace rd::user {

extern const WindowClass kButtonClass;

namespace {

constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

struct ButtonState final : ControlState {
  int check = 0;         // BST_UNCHECKED / BST_CHECKED
  bool pushed = false;   // drawn pushed in (BST_PUSHED)
  bool pressed = false;  // the mouse went down on it and has not come up
  HBITMAP image = nullptr;
};

std::unique_ptr<ControlState> makeState(const CreateArgs&) { return std::make_unique<ButtonState>(); }

bool isAutoRadio(const Window& w) { return w.builtin == &kButtonClass && w.buttonType() == BS_AUTORADIOBUTTON; }

void setPushed(HWND h, bool pushed) {
  ButtonState* s = stateOf<ButtonState>(h);
  if (!s) return;
  if (s->pushed != pushed) {
    s->pushed = pushed;
    tellScreen(h, Change::State);
  }
  invalidate(h, false);
}

void setCheck(HWND h, int check) {
  ButtonState* s = stateOf<ButtonState>(h);
  if (!s || s->check == check) return;
  s->check = check;
  tellScreen(h, Change::State);
  invalidate(h, false);
}

// A completed click: the auto kinds change their state first, then the parent is told.
void clicked(HWND h) {
  Window* w = find(h);
  ButtonState* s = stateOf<ButtonState>(h);
  if (!w || !s) return;
  switch (w->buttonType()) {
    case BS_AUTOCHECKBOX:
      setCheck(h, s->check ? 0 : 1);
      break;
    case BS_AUTO3STATE:
      setCheck(h, (s->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      for (HWND other : groupOf(h))
        if (Window* o = find(other); o && other != h && isAutoRadio(*o)) setCheck(other, 0);
      setCheck(h, 1);
      break;
    default:
      break;
  }
  sendCommand(h, BN_CLICKED);
}

UINT dialogCode(const Window& w) {
  switch (w.buttonType()) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

UINT colorMessage(const Window&) { return WM_CTLCOLORBTN; }

// The check state.
std::string shown(const Window& w) { return std::to_string(buttonCheck(w.handle)); }

LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(h);
  ButtonState* s = stateOf<ButtonState>(h);
  if (!w || !s) return w ? DefWindowProcA(h, msg, wParam, lParam) : 0;
  switch (msg) {
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK:
      setCheck(h, static_cast<int>(wParam));
      return 0;
    case BM_GETSTATE:
      return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      setPushed(h, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      invalidate(h, false);
      return 0;
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      HBITMAP old = s->image;
      s->image = reinterpret_cast<HBITMAP>(lParam);
      tellScreen(h, Change::Image);
      invalidate(h, false);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->image) : 0;
    case BM_CLICK:
      SendMessageA(h, WM_LBUTTONDOWN, 0, 0);
      SendMessageA(h, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (w->buttonType() == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      if ((s = stateOf<ButtonState>(h)) == nullptr) return 0;
      s->pressed = true;
      SetCapture(h);
      setPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->pressed && s->pushed != inClient(h, pointOf(lParam))) setPushed(h, !s->pushed);
      return 0;
    case WM_LBUTTONUP: {
      if (!s->pressed) return 0;
      bool over = inClient(h, pointOf(lParam));
      s->pressed = false;
      setPushed(h, false);
      if (GetCapture() == h) ReleaseCapture();
      if (over) clicked(h);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Taken away before the release (the window was disabled): no click comes of it.
      if (s->pressed) {
        s->pressed = false;
        setPushed(h, false);
      }
      return 0;
    case WM_CHAR:
      if (wParam == ' ' && w->buttonType() != BS_GROUPBOX) clicked(h);
      return 0;
    case WM_GETDLGCODE:
      return dialogCode(*w);
    case WM_SETTEXT:
      storeText(*w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      invalidate(h, false);
      return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      invalidate(h, false);
      return 0;
    default:
      return DefWindowProcA(h, msg, wParam, lParam);
  }
}

}  // namespace

extern const WindowClass kButtonClass{WC_BUTTON, buttonProc, makeState, dialogCode, colorMessage, shown};

int buttonCheck(HWND button) {
  const ButtonState* s = stateOf<ButtonState>(button);
  return s ? s->check : 0;
}

bool buttonPushed(HWND button) {
  const ButtonState* s = stateOf<ButtonState>(button);
  return s && s->pushed;
}

HBITMAP buttonImage(HWND button) {
  const ButtonState* s = stateOf<ButtonState>(button);
  return s ? s->image : nullptr;
}

}  // namespace rd::user
