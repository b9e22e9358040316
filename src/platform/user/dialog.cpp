// Dialogs: creation from a template, the default dialog procedure, the dialog keyboard.
#include <algorithm>
#include <cstdlib>

#include "platform/base/letters.h"
#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/recorder.h"

namespace rd::user {
namespace {

// Runs dialogs on top of ordinary windows. CreateDialogIndirectParamA places the window, creates
// its controls from the template, sends WM_INITDIALOG and only then shows it; from then on
// DefDlgProcA offers each message to the dialog procedure before the default handling.
// IsDialogMessageA sits in the message loop and turns keys into focus moves or WM_COMMAND, using
// the order of the dialog's children and the codes the controls report. The DialogState attached
// to the window holds the procedure, its message result, the default button and the end result,
// which EndDialog records for dialogEnded to read.
struct DialogState final : ControlState {
  const DLGTEMPLATE* tmpl = nullptr;
  DLGPROC proc = nullptr;
  LONG_PTR msgResult = 0;
  LONG_PTR user = 0;
  SIZE baseUnits{6, 13};
  bool ended = false;
  INT_PTR endResult = 0;
  int defId = 0;  // 0: none set, Enter gives IDOK
};

std::unique_ptr<ControlState> makeState(const CreateArgs& args) {
  auto s = std::make_unique<DialogState>();
  // Set here, before the window exists, so the dialog procedure already receives the messages sent
  // during creation.
  s->proc = args.dialogProc;
  return s;
}

LRESULT dialogClassProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProcA(h, m, w, l); }
UINT dialogColorMessage(const Window&) { return WM_CTLCOLORDLG; }

// MulDiv as MapDialogRect uses it: rounded to nearest.
LONG scale(int units, LONG base, int divisor) { return static_cast<LONG>((static_cast<long long>(units) * base * 2 + divisor) / (2 * divisor)); }

// Horizontal units are quarters of the base width, vertical ones eighths of the base height. With
// base 6 by 13, x = 7 gives 10.5, rounded to 11, and cx = 50 gives 75, so the right edge is 86.
// The size is scaled apart from the position, so controls of equal size stay equal wherever they
// stand.
RECT mapDialogRect(SIZE base, short x, short y, short cx, short cy) {
  LONG left = scale(x, base.cx, 4), top = scale(y, base.cy, 8);
  return RECT{left, top, left + scale(cx, base.cx, 4), top + scale(cy, base.cy, 8)};
}

bool isPushButton(HWND h) { return (dialogCodeOf(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

bool usable(HWND h) {
  Window* w = find(h);
  return w && w->visible() && w->enabled();
}

// The character after a single '&' in a control text, in lower case, or 0.
unsigned char mnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // A doubled '&' is a literal one and both are skipped: "Save && E&xit" gives 'x'. An '&' at
    // the very end has no character after it and counts for nothing.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return rd::lowerCase1252(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

void clickButton(HWND control) {
  // The control's own click handling: state change of auto buttons, then BN_CLICKED.
  SendMessageA(control, BM_CLICK, 0, 0);
}

// The search starts after the focused control and goes round, so repeated presses step through
// controls that share a letter.
bool handleMnemonic(HWND dialog, char key) {
  Window* d = find(dialog);
  if (!d) return false;
  unsigned char wanted = rd::lowerCase1252(static_cast<unsigned char>(key));
  // mnemonicOf gives 0 for a text without a mnemonic, so a wanted 0 would match all such controls.
  if (wanted == 0) return false;
  std::vector<HWND> order = d->children;
  HWND focus = GetFocus();
  size_t start = 0;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == focus) start = i + 1;
  for (size_t n = 0; n < order.size(); ++n) {
    // With three children and the focus on index 1, start is 2 and the order is 2, 0, 1: the
    // focused control comes last.
    HWND h = order[(start + n) % order.size()];
    Window* w = find(h);
    if (!w || !w->visible() || !w->enabled()) continue;
    UINT code = dialogCodeOf(h);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
    if (mnemonicOf(w->text) != wanted) continue;
    if (code & DLGC_STATIC) {
      // A label or a group box: the focus goes to the control after it.
      focusControl(GetNextDlgTabItem(dialog, h, FALSE));
    } else if (isPushButton(h)) {
      // A push button sends its command without taking the focus; check boxes and radio buttons
      // below take the focus and are then clicked.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), BN_CLICKED), reinterpret_cast<LPARAM>(h));
    } else {
      SetFocus(h);
      clickButton(h);
    }
    return true;
  }
  return false;
}

// An arrow key: the focus goes to the next or previous control of the group; an
// automatic radio button it lands on is checked as a click checks it, with BN_CLICKED.
void moveInGroup(HWND dialog, HWND from, bool back) {
  HWND to = GetNextDlgGroupItem(dialog, from, back ? TRUE : FALSE);
  Window* w = find(to);
  // Coming back to the starting control means that the group has no other usable one.
  if (!w || to == from) return;
  bool autoRadio = (dialogCodeOf(to) & DLGC_RADIOBUTTON) && w->buttonType() == BS_AUTORADIOBUTTON;
  focusControl(to);
  // The focus may have been refused or moved on by a handler, and the button may be checked
  // already; in those cases no click follows.
  if (autoRadio && GetFocus() == to && SendMessageA(to, BM_GETCHECK, 0, 0) != BST_CHECKED) clickButton(to);
}

// The control is asked first, through WM_GETDLGCODE, whether it wants the key itself. False leaves
// the message for normal dispatch; true means that it has been used up, even where nothing
// happened.
bool handleKey(HWND dialog, const MSG& msg) {
  LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
      bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      focusControl(GetNextDlgTabItem(dialog, GetFocus(), back ? TRUE : FALSE));
      return true;
    }
    case VK_RETURN: {
      if (code & DLGC_WANTALLKEYS) return false;
      HWND focus = GetFocus();
      Window* f = find(focus);
      // Enter on a focused push button presses that one, whatever the default button is.
      if (f && IsChild(dialog, focus) && isPushButton(focus)) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(f->id), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
        return true;
      }
      LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
      // The dialog procedure may answer DM_GETDEFID itself; an answer without DC_HASDEFID in the
      // high word falls back to IDOK.
      int id = HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(def)) : IDOK;
      HWND control = GetDlgItem(dialog, id);
      // A disabled default button swallows Enter. A missing one does not: the command is still
      // sent, with a null control handle.
      if (control && !IsWindowEnabled(control)) return true;
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
      moveInGroup(dialog, msg.hwnd, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      return true;
    }
    case VK_ESCAPE: {
      if (code & DLGC_WANTALLKEYS) return false;
      HWND control = GetDlgItem(dialog, IDCANCEL);
      // As with Enter, a disabled Cancel button blocks the key, while a dialog without one still
      // gets IDCANCEL.
      if (control && !IsWindowEnabled(control)) return true;
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(control));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

HWND firstTabStop(HWND dialog) {
  Window* d = find(dialog);
  if (!d) return nullptr;
  for (HWND c : d->children)
    if (Window* w = find(c); w && (w->style & WS_TABSTOP) && usable(c)) return c;
  return nullptr;
}

// A group runs from a control with WS_GROUP up to the next such control. With children A, B, C, D
// where A and D have the style, the group of C is A, B, C. A control without a parent, or not in
// its parent's list, is a group of its own.
std::vector<HWND> groupOf(HWND control) {
  Window* w = find(control);
  Window* p = w ? find(w->parent) : nullptr;
  if (!p) return {control};
  const auto& kids = p->children;
  auto at = std::find(kids.begin(), kids.end(), control);
  if (at == kids.end()) return {control};
  auto startsGroup = [](HWND h) {
    Window* c = find(h);
    return c && (c->style & WS_GROUP);
  };
  // Without a WS_GROUP control before it, the group starts at the first child.
  auto first = at;
  while (first != kids.begin() && !startsGroup(*first)) --first;
  // Starts one past first, because first usually has WS_GROUP itself and would end the group at
  // once.
  auto last = first + 1;
  while (last != kids.end() && !startsGroup(*last)) ++last;
  return std::vector<HWND>(first, last);
}

void focusControl(HWND control) {
  if (!control) return;
  SetFocus(control);
  // Controls that report DLGC_HASSETSEL get their whole text selected, so that typing replaces it.
  if (dialogCodeOf(control) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

// A const at namespace scope has internal linkage by default; extern lets other files refer to it.
// Its address also serves as the identity that isDialog compares.
extern const WindowClass kDialogClass{WC_DIALOG, dialogClassProc, makeState, nullptr, dialogColorMessage, nullptr};

bool isDialog(const Window& w) { return w.builtin == &kDialogClass; }

// An empty result means no dialog or an index not kept here, which the caller can tell from a
// stored value of 0.
std::optional<LONG_PTR> dialogLong(HWND dialog, int index) {
  const DialogState* s = stateOf<DialogState>(dialog);
  if (!s) return std::nullopt;
  switch (index) {
    case DWLP_MSGRESULT: return s->msgResult;
    case DWLP_DLGPROC: return reinterpret_cast<LONG_PTR>(s->proc);
    case DWLP_USER: return s->user;
    default: return std::nullopt;
  }
}

bool setDialogLong(HWND dialog, int index, LONG_PTR value) {
  DialogState* s = stateOf<DialogState>(dialog);
  if (!s) return false;
  switch (index) {
    case DWLP_MSGRESULT: s->msgResult = value; return true;
    case DWLP_DLGPROC: s->proc = reinterpret_cast<DLGPROC>(value); return true;
    case DWLP_USER: s->user = value; return true;
    default: return false;
  }
}

// Empty until EndDialog has been called, so a result of 0 is still seen as an end.
std::optional<INT_PTR> dialogEnded(HWND dialog) {
  const DialogState* s = stateOf<DialogState>(dialog);
  if (!s || !s->ended) return std::nullopt;
  return s->endResult;
}

SIZE dialogBaseUnits(HWND dialog) {
  const DialogState* s = stateOf<DialogState>(dialog);
  return s ? s->baseUnits : SIZE{6, 13};
}

const DLGTEMPLATE* dialogTemplate(HWND dialog) {
  const DialogState* s = stateOf<DialogState>(dialog);
  return s ? s->tmpl : nullptr;
}

}  // namespace rd::user

using namespace rd::user;

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  if (!tmpl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SIZE base = rd::screen().dialogBaseUnits(tmpl->fontName ? tmpl->fontName : "", tmpl->pointSize);
  RECT client = mapDialogRect(base, tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
  Frame frame = frameOf(tmpl->style, true);
  // The template gives the client size, so the frame is added: a client width of 300 with a border
  // of 3 makes 306. The height takes the caption as well.
  LONG width = client.right - client.left + 2 * frame.border;
  LONG height = client.bottom - client.top + 2 * frame.border + frame.caption;
  // DS_CENTER: the middle of the owner, or of the work area for a window without one;
  // otherwise the template's place, from the owner's client area where it has one.
  // Either way, all of it on the work area.
  RECT area = rd::screen().workArea();
  Window* o = find(owner);
  POINT at{client.left, client.top};
  if (tmpl->style & DS_CENTER) {
    RECT around = o ? o->rect : area;
    // Half of the space left over goes on each side: in an area from 0 to 800, a width of 306 puts
    // the left edge at 247.
    at = POINT{around.left + (around.right - around.left - width) / 2, around.top + (around.bottom - around.top - height) / 2};
  } else if (o) {
    at = clientToScreen(owner, at);
  }
  // The lower bound is applied last, so a dialog larger than the work area keeps its left edge
  // visible: with an area from 0 to 800 and a width of 900, min gives at most -100 and max brings
  // it back to 0.
  LONG left = std::max(area.left, std::min(at.x, area.right - width));
  LONG top = std::max(area.top, std::min(at.y, area.bottom - height));

  CreateArgs args;
  args.className = WC_DIALOG;
  args.text = tmpl->caption ? tmpl->caption : "";
  // With WS_CHILD left in, createWindow would drop the owner.
  args.style = tmpl->style & ~WS_CHILD;
  args.exStyle = tmpl->exStyle;
  args.rect = RECT{left, top, left + width, top + height};
  args.owner = owner;
  args.instance = instance;
  args.createParams = reinterpret_cast<void*>(param);
  // Shown after WM_INITDIALOG, like Windows does with WS_VISIBLE templates.
  args.style &= ~WS_VISIBLE;

  args.dialogProc = proc;
  args.name = tmpl->name ? tmpl->name : "";
  HWND hwnd = createWindow(args);
  if (!hwnd) return nullptr;
  Window* d = find(hwnd);
  DialogState* state = stateOf<DialogState>(hwnd);
  // Until this point, that is during WM_CREATE, dialogTemplate gives null and dialogBaseUnits the
  // 6 by 13 default.
  state->tmpl = tmpl;
  state->baseUnits = base;

  for (int i = 0; i < tmpl->itemCount; ++i) {
    const DLGITEMTEMPLATE& item = tmpl->items[i];
    CreateArgs c;
    c.className = item.className ? item.className : WC_STATIC;
    c.text = item.text ? item.text : "";
    c.style = item.style | WS_CHILD;
    c.exStyle = item.exStyle;
    c.rect = mapDialogRect(base, item.x, item.y, item.cx, item.cy);
    c.parent = hwnd;
    c.id = item.id;
    c.instance = instance;
    c.imageId = item.imageId;
    createWindow(c);
    // Creating a control can send WM_PARENTNOTIFY to the dialog, whose procedure may destroy it.
    if (!find(hwnd)) return nullptr;
  }

  if (rd::trace::enabled() && d->name != "msgbox") rd::trace::event("dialog open " + d->name);
  HWND first = firstTabStop(hwnd);
  LRESULT setFocus = SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!find(hwnd)) return nullptr;
  // FALSE from the procedure means that the focus is not to be touched. The first tab stop is
  // looked up anew, because WM_INITDIALOG may have disabled or hidden the earlier one.
  if (setFocus) focusControl(firstTabStop(hwnd));
  if (tmpl->style & WS_VISIBLE) showWindow(hwnd, SW_SHOWNORMAL);
  return find(hwnd) ? hwnd : nullptr;
}

LRESULT DefDlgProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find(hwnd);
  DialogState* s = stateOf<DialogState>(hwnd);
  if (!w) return 0;
  if (DLGPROC proc = s ? s->proc : nullptr) {
    // Cleared before each call, so a procedure that returns TRUE without setting DWLP_MSGRESULT
    // yields 0 and not the result of an earlier message.
    s->msgResult = 0;
    INT_PTR handled = proc(hwnd, msg, wParam, lParam);
    // The procedure may have destroyed the dialog, and its state with it; both pointers are
    // fetched again before use.
    if ((w = find(hwnd)) == nullptr || (s = stateOf<DialogState>(hwnd)) == nullptr) return handled;
    if (handled) {
      // These few answer with the procedure's own result; the rest through DWLP_MSGRESULT.
      bool direct = msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON || isCtlColorMessage(msg);
      return direct ? handled : s->msgResult;
    }
    if (msg == WM_INITDIALOG) return FALSE;
  }
  recorder::note(recorder::Way::DefDialog, hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CLOSE:
      // Closing becomes a Cancel command, so the dialog procedure decides what happens;
      // DefWindowProcA would destroy the window.
      PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case DM_GETDEFID: {
      // An id set with DM_SETDEFID wins, then the first child that reports itself as the default
      // push button, then IDOK.
      if (s && s->defId) return MAKELONG(static_cast<WORD>(s->defId), DC_HASDEFID);
      for (HWND c : w->children)
        if (dialogCodeOf(c) & DLGC_DEFPUSHBUTTON) return MAKELONG(static_cast<WORD>(GetDlgCtrlID(c)), DC_HASDEFID);
      return MAKELONG(IDOK, DC_HASDEFID);
    }
    case DM_SETDEFID:
      if (s) s->defId = static_cast<int>(wParam);
      return TRUE;
    case WM_NEXTDLGCTL:
      // lParam says how to read wParam: nonzero makes it the handle of the control to focus, zero
      // makes it the direction, with nonzero for backwards.
      if (lParam) focusControl(reinterpret_cast<HWND>(wParam));
      else focusControl(GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE));
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !find(dialog)) return FALSE;
  // FALSE leaves a message for another window to the caller, who must dispatch it.
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (handleKey(dialog, *msg)) return TRUE;
      break;
    case WM_SYSCHAR:
      // Any character typed with Alt; one that names no control (Alt+Space among them)
      // goes on to the window's default processing.
      if (msg->wParam != ' ' && handleMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
      break;
    case WM_CHAR: {
      LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
      // Without Alt, a letter works as a mnemonic only when the control does not want characters;
      // in an edit it is typed.
      if (!(code & DLGC_WANTCHARS) && handleMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
      break;
    }
    default:
      break;
  }
  // Messages not used up are dispatched here, so after TRUE the caller must not dispatch them
  // again.
  DispatchMessageA(msg);
  return TRUE;
}

// Only records the end and its result; the window stays as it is until the code that watches
// dialogEnded acts.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* w = find(dialog);
  DialogState* s = stateOf<DialogState>(dialog);
  if (!w || !s) return FALSE;
  s->ended = true;
  s->endResult = result;
  if (rd::trace::enabled() && w->name != "msgbox") {
    std::string code = result == IDOK ? "IDOK" : result == IDCANCEL ? "IDCANCEL" : std::to_string(result);
    rd::trace::event("dialog end " + w->name + " " + code);
  }
  return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND b = GetDlgItem(dialog, id);
  if (!b) return FALSE;
  SendMessageA(b, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND b = GetDlgItem(dialog, id);
  return b ? static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = find(dialog);
  if (!d || d->children.empty()) return nullptr;
  const auto& kids = d->children;
  int n = static_cast<int>(kids.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<size_t>(i)] == control) at = i;
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: from index 0
    // backwards among 4, -1 becomes 3. Without a starting control, the walk begins at the first
    // child, or at the last when going back.
    int i = at < 0 ? (previous ? n - step : step - 1) : ((at + (previous ? -step : step)) % n + n) % n;
    HWND h = kids[static_cast<size_t>(i)];
    Window* w = find(h);
    if (w && (w->style & WS_TABSTOP) && usable(h)) return h;
  }
  // No usable tab stop: the caller gets its own control back, which may be null.
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = find(dialog);
  if (!d || d->children.empty()) return nullptr;
  // Without a control of the dialog to start from, the search starts at an end.
  const auto& kids = d->children;
  if (std::find(kids.begin(), kids.end(), control) == kids.end()) control = previous ? kids.back() : kids.front();
  std::vector<HWND> group = groupOf(control);
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), control) - group.begin());
  // Stops short of n steps, since the last one would reach the control itself, which is returned
  // below anyway.
  for (int step = 1; step < n; ++step) {
    HWND h = group[static_cast<size_t>(((at + (previous ? -step : step)) % n + n) % n)];
    if (usable(h)) return h;
  }
  return control;
}
