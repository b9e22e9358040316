// _NET_WM_STATE on a window not yet mapped, through Qt's own X connection. Qt merges the
// states it sets itself with what the property already holds when it maps the window.
#include "screens/qt/x11.h"

#include <QGuiApplication>
#include <vector>

#ifdef RONDISK_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#endif

namespace rd::qt::x11 {
namespace {

#ifdef RONDISK_HAVE_XCB
// Null when there is no application object yet, or when Qt runs on a platform other than X11;
// setSkipTaskbar then does nothing.
xcb_connection_t* connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The 0 asks the server to create a name it does not know, so XCB_ATOM_NONE comes back only when
// the request itself fails. xcb allocates the reply with malloc, hence free as its deleter.
xcb_atom_t atom(xcb_connection_t* c, std::string_view name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data());
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}
#endif

}  // namespace

void setSkipTaskbar(QWidget* window, bool skip) {
#ifdef RONDISK_HAVE_XCB
  xcb_connection_t* c = connection();
  if (!c || !window) return;
  // winId() creates the native window if there is none yet, so the property has something to sit
  // on before the window is mapped.
  auto id = static_cast<xcb_window_t>(window->winId());
  xcb_atom_t state = atom(c, "_NET_WM_STATE");
  xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) return;
  auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
  // The list is rebuilt without the atom, then the atom is added once if wanted. A repeated call
  // makes no duplicate, and the other states survive the replace below.
  std::vector<xcb_atom_t> atoms;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 8 bytes are two atoms.
    int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
      if (values[i] != skipTaskbar) atoms.push_back(values[i]);
  }
  if (skip) atoms.push_back(skipTaskbar);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                      atoms.data());
  xcb_flush(c);
#else
  (void)window;
  (void)skip;
#endif
}

}  // namespace rd::qt::x11
