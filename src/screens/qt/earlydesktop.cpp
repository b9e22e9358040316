/*
 * Asks the X server, over a connection of its own that closes on return, for what the placement of
 * a window needs. earlyDesktop() first rules out by the environment alone the cases it cannot
 * answer for, so that no connection is made for them. It then reads the root window's properties
 * and hands their raw values to desktopFrom(), which talks to no server and makes the final
 * decision. Nullopt at any step means that no early answer is given.
 */
#include "screens/qt/earlydesktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/base/environment.h"

namespace rd::qt {
namespace {

// Qt's variables that scale its pixels or change the screens' DPI.
constexpr const char* kScaling[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                                    "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"};

// xcb allocates replies with malloc and leaves them to the caller, hence std::free as the deleter.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Xft.dpi's value in the resource string, "" when it has none.
std::string xftDpi(std::string_view resources) {
  constexpr std::string_view key = "Xft.dpi:";
  for (std::size_t at = 0; at < resources.size();) {
    // A last line without a newline ends at the text's end; `at` then passes the size and the loop
    // stops.
    std::size_t end = std::min(resources.find('\n', at), resources.size());
    std::string_view line = resources.substr(at, end - at);
    if (line.substr(0, key.size()) == key) {
      line.remove_prefix(key.size());
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      return std::string(line);
    }
    at = end + 1;
  }
  return {};
}

}  // namespace

std::optional<EarlyDesktop> desktopFrom(SIZE root, const unsigned* workArea, int values, const std::string& dpi) {
  // Compared as text: "96.0" gives nullopt just as "120" does.
  if (!dpi.empty() && dpi != "96") return std::nullopt;
  EarlyDesktop d{root, RECT{0, 0, root.cx, root.cy}};
  if (workArea && values >= 4) {
    // Qt takes the first desktop's area, within the screen.
    LONG left = static_cast<LONG>(workArea[0]), top = static_cast<LONG>(workArea[1]);
    LONG right = left + static_cast<LONG>(workArea[2]), bottom = top + static_cast<LONG>(workArea[3]);
    // On a 1920 by 1080 root, the values 0, 27, 3840, 1053 give right 3840, cut to 1920, and
    // bottom 27 + 1053 = 1080: the area is {0, 27, 1920, 1080}.
    d.workArea = RECT{std::max<LONG>(left, 0), std::max<LONG>(top, 0), std::min(right, root.cx), std::min(bottom, root.cy)};
    if (d.workArea.right <= d.workArea.left || d.workArea.bottom <= d.workArea.top) return std::nullopt;
  }
  return d;
}

std::optional<EarlyDesktop> earlyDesktop() {
  const rd::Environment& env = rd::environment();
  if (env.qtPlatform != "xcb" || env.display.empty()) return std::nullopt;
  for (const char* name : kScaling)
    if (rd::foundValue(name)) return std::nullopt;
  int number = 0;
  // xcb_connect returns an object even when it fails, so the error is asked for separately. The
  // screen data used below belongs to this connection and lasts only as long as it.
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(env.display.c_str(), &number),
                                                                  &xcb_disconnect);
  if (xcb_connection_has_error(c.get())) return std::nullopt;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
  // `number` comes from the display name: ":0.1" steps once, to the second screen.
  for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return std::nullopt;
  const xcb_screen_t* screen = it.data;
  constexpr std::string_view kWorkArea = "_NET_WORKAREA";
  auto workCookie = xcb_intern_atom(c.get(), 1, static_cast<uint16_t>(kWorkArea.size()), kWorkArea.data());
  xcb_atom_t work = atom(c.get(), workCookie);
  // Sent before the work area is asked for, so that both requests are under way before either
  // reply is waited for.
  auto resourceCookie =
      xcb_get_property(c.get(), 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
  Reply<xcb_get_property_reply_t> area(nullptr, &std::free);
  if (work != XCB_ATOM_NONE)
    area.reset(xcb_get_property_reply(c.get(), xcb_get_property(c.get(), 0, screen->root, work, XCB_ATOM_CARDINAL, 0, 4),
                                      nullptr));
  Reply<xcb_get_property_reply_t> resources(xcb_get_property_reply(c.get(), resourceCookie, nullptr), &std::free);
  std::string dpi;
  if (resources && resources->format == 8)
    dpi = xftDpi(std::string_view(static_cast<const char*>(xcb_get_property_value(resources.get())),
                                  static_cast<std::size_t>(xcb_get_property_value_length(resources.get()))));
  const unsigned* values = nullptr;
  int count = 0;
  // A property that is not set comes back with type None and format 0, so `values` stays null and
  // the whole screen is used.
  if (area && area->type == XCB_ATOM_CARDINAL && area->format == 32) {
    values = static_cast<const unsigned*>(xcb_get_property_value(area.get()));
    count = xcb_get_property_value_length(area.get()) / 4;
  }
  return desktopFrom(SIZE{screen->width_in_pixels, screen->height_in_pixels}, values, count, dpi);
}

}  // namespace rd::qt
