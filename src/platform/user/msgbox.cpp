// MessageBoxA: a small dialog made up for the text, run in its own modal loop.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/base/trace.h"
#include "platform/user/internal.h"
#include "platform/user/view.h"

namespace rd::user {
namespace {

// Builds a dialog in memory from the message text and runs it until a button is clicked.
// MessageBoxA sizes the box from its lines and buttons, creates it with boxProc as its procedure
// and pumps messages. boxProc ends the dialog with the clicked button's id, which the loop fetches
// through dialogEnded and returns.
INT_PTR boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(hwnd, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Used for the trace only. A type of 0x34 gives MB_YESNO|MB_ICONEXCLAMATION.
std::string typeName(UINT type) {
  static const char* buttons[] = {"MB_OK", "MB_OKCANCEL", "MB_ABORTRETRYIGNORE", "MB_YESNOCANCEL", "MB_YESNO", "MB_RETRYCANCEL"};
  UINT b = type & MB_TYPEMASK;
  std::string name = b < 6 ? buttons[b] : "MB_" + std::to_string(b);
  switch (type & 0xF0) {
    case MB_ICONHAND: name += "|MB_ICONHAND"; break;
    case MB_ICONEXCLAMATION: name += "|MB_ICONEXCLAMATION"; break;
    case MB_ICONINFORMATION: name += "|MB_ICONINFORMATION"; break;
    default: break;
  }
  return name;
}

struct Button {
  int id;
  const char* text;
};

// Listed from left to right; the first becomes the default button. An unlisted type falls back to
// a single OK.
std::vector<Button> buttonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 2: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case 3: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case 4: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case 5: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

}  // namespace
}  // namespace rd::user

using namespace rd::user;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string body = text ? text : "";
  std::string title = caption ? caption : "Error";
  if (owner && !find(owner)) owner = nullptr;
  if (rd::trace::enabled())
    rd::trace::event("msgbox " + rd::trace::quoted(body) + " " + rd::trace::quoted(title) +
                     " owner=" + (owner ? windowName(owner) : std::string("none")) + " " + typeName(type));

  // Layout in dialog units: about 4 units to an average character, 8 to a line.
  std::vector<std::string> lines;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Empty text yields no lines at all, so one blank line is added to keep the text area from
  // having no height.
  if (lines.empty()) lines.push_back("");
  size_t widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.size());
  auto buttons = buttonsFor(type);
  // Each button takes 56 units, 50 for itself and 6 for the gap.
  short buttonsWidth = static_cast<short>(buttons.size() * 56);
  // The text may ask for up to 400 units: 50 characters give 50 * 4 + 24 = 224. The next line then
  // widens the box to fit its buttons, and to at least 120.
  short width = static_cast<short>(std::clamp<size_t>(widest * 4 + 24, 0, 400));
  width = std::max<short>({width, static_cast<short>(buttonsWidth + 16), 120});
  short textHeight = static_cast<short>(lines.size() * 8);

  std::vector<DLGITEMTEMPLATE> items;
  // The template only borrows pointers to body, title and items, so these must live until the
  // dialog has been created.
  items.push_back({0xFFFF, WC_STATIC, body.c_str(), 12, 10, static_cast<short>(width - 24), textHeight,
                   WS_VISIBLE | SS_LEFT, 0, 0});
  // Centres the row; the 3 is half of the gap after the last button. One button in a width of 120
  // starts at (120 - 56) / 2 + 3 = 35 and ends at 85, which leaves 35 on both sides.
  short x = static_cast<short>((width - buttonsWidth) / 2 + 3);
  for (size_t i = 0; i < buttons.size(); ++i) {
    DWORD style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
    items.push_back({buttons[i].id, WC_BUTTON, buttons[i].text, static_cast<short>(x + i * 56),
                     static_cast<short>(textHeight + 18), 50, 14, style, 0, 0});
  }
  DLGTEMPLATE tmpl{0,       "msgbox", title.c_str(), 0, 0, width, static_cast<short>(textHeight + 40),
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE, 0, "MS Sans Serif", 8,
                   items.data(), static_cast<int>(items.size())};

  // An owner that was already disabled, for instance by an outer modal loop, must not be enabled
  // when this box closes.
  bool enableOwner = owner && IsWindowEnabled(owner);
  if (enableOwner) EnableWindow(owner, FALSE);
  HWND box = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tmpl, owner, boxProc, 0);
  int result = 0;
  if (box) {
    RdEnterModalLoop(box);
    // If the box is destroyed without a recorded result, the loop ends and 0 is returned.
    while (find(box)) {
      if (auto ended = dialogEnded(box)) {
        result = static_cast<int>(*ended);
        break;
      }
      MSG msg;
      if (!GetMessageA(&msg, nullptr, 0, 0)) {
        // The quit was taken from the queue here, so it is posted again for the loops outside.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessageA(box, &msg)) DispatchMessageA(&msg);
    }
    RdLeaveModalLoop(box);
  }
  // The owner is enabled and activated before the box is destroyed, since a disabled window could
  // not take over the activation.
  if (enableOwner) EnableWindow(owner, TRUE);
  if (owner) SetActiveWindow(owner);
  if (box && find(box)) DestroyWindow(box);
  return result;
}
