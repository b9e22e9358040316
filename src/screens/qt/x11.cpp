// _NET_WM_STATE and the Motif hints on a window, and the manager's keyboard move, through
// Qt's own X connection. Qt merges the states it sets itself with what the property of
// an unmapped window already holds when it maps the window.
#include "screens/qt/x11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rd::qt::x11 {
namespace {

// Null without a QApplication or on a platform other than X11. The functions that use it return
// early on null, which is what makes them do nothing there.
xcb_connection_t* connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The zero argument makes the server create a name it does not know yet, so XCB_ATOM_NONE comes
// back only when the request itself fails. Each call waits for the server's reply.
xcb_atom_t atom(xcb_connection_t* c, std::string_view name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data());
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t root(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  return it.rem ? it.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// A request to the window manager about a mapped window, as EWMH has clients send them:
// a client message to the root window.
void tellManager(xcb_connection_t* c, xcb_window_t window, std::string_view type, std::vector<uint32_t> data) {
  // Zeroed first, so that data slots the caller leaves out are sent as 0; the message holds five
  // 32-bit values and more are ignored.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(c, type);
  for (size_t i = 0; i < data.size() && i < 5; ++i) event.data.data32[i] = data[i];
  // The two substructure masks deliver the event to whoever manages the root's children, which is
  // the window manager.
  xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

constexpr uint32_t kSourceApplication = 1;

}  // namespace

void setMappedStates(QWidget* window, bool skipTaskbar, bool above) {
  xcb_connection_t* c = connection();
  if (!c || !window) return;
  // winId() creates the native window if the widget has none yet, so there is an X window to hold
  // the property before the first show.
  auto id = static_cast<xcb_window_t>(window->winId());
  xcb_atom_t state = atom(c, "_NET_WM_STATE");
  xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), top = atom(c, "_NET_WM_STATE_ABOVE");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE || top == XCB_ATOM_NONE) return;
  // The present list is read and written back without the two states set here, so that others
  // survive and a repeated call adds no duplicates. A list of modal and above, called with
  // skipTaskbar true and above false, becomes modal and skip-taskbar.
  auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
  std::vector<xcb_atom_t> atoms;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 atoms.
    int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
      if (values[i] != skip && values[i] != top) atoms.push_back(values[i]);
  }
  if (skipTaskbar) atoms.push_back(skip);
  if (above) atoms.push_back(top);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                      atoms.data());
  xcb_flush(c);
}

void setFunctions(QWidget* window, const Functions& f) {
  xcb_connection_t* c = connection();
  xcb_atom_t hints = c && window ? atom(c, "_MOTIF_WM_HINTS") : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  if (hints == XCB_ATOM_NONE) return;
  constexpr uint32_t kFunctions = 1, kDecorations = 2;
  constexpr uint32_t kResize = 0x2, kMove = 0x4, kMinimize = 0x8, kMaximize = 0x10, kClose = 0x20;
  constexpr uint32_t kBorder = 0x2, kSizingBorder = 0x4, kTitle = 0x8, kMenu = 0x10, kMinimizeButton = 0x20, kMaximizeButton = 0x40;
  uint32_t functions = kMove | (f.close ? kClose : 0) | (f.minimize ? kMinimize : 0) | (f.maximize ? kMaximize : 0) |
                       (f.resize ? kResize : 0);
  uint32_t decorations = kBorder | kTitle | (f.close ? kMenu : 0) | (f.minimize ? kMinimizeButton : 0) |
                         (f.maximize ? kMaximizeButton : 0) | (f.resize ? kSizingBorder : 0);
  // The first value says which of the following fields count. A window with only close and
  // minimize gets functions 0x4 | 0x20 | 0x8 = 0x2C and decorations 0x2 | 0x8 | 0x10 | 0x20 =
  // 0x3A; moving, the border and the title are given to every window.
  uint32_t values[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints, hints, 32, 5, values);
  xcb_flush(c);
}

void setAbove(QWidget* window, bool above) {
  xcb_connection_t* c = connection();
  if (!c || !window) return;
  constexpr uint32_t kRemove = 0, kAdd = 1;
  // The values are the action, the state, an unused second state and the sender's kind, in the
  // order EWMH lays down.
  tellManager(c, static_cast<xcb_window_t>(window->winId()), "_NET_WM_STATE",
              {above ? kAdd : kRemove, atom(c, "_NET_WM_STATE_ABOVE"), 0, kSourceApplication});
}

void startKeyboardMoveOrSize(QWidget* window, bool size) {
  xcb_connection_t* c = connection();
  if (!c || !window) return;
  constexpr uint32_t kSizeKeyboard = 9, kMoveKeyboard = 10;
  // The manager expects a start point in root coordinates, and with no mouse press to take it
  // from, the window's centre serves. The 0 after the direction is the button, as none is held.
  QPoint at = window->mapToGlobal(window->rect().center());
  tellManager(c, static_cast<xcb_window_t>(window->winId()), "_NET_WM_MOVERESIZE",
              {static_cast<uint32_t>(at.x()), static_cast<uint32_t>(at.y()), size ? kSizeKeyboard : kMoveKeyboard, 0,
               kSourceApplication});
}

}  // namespace rd::qt::x11
