// Pictures of the program's windows: one window as it shows, or all of them on a
// desktop, each in a Windows 95 frame and caption (drawn by the style, as a window
// manager would), for runs without a screen.
#include "screens/qt/screenshot.h"

#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/base/environment.h"
#include "screens/qt/colors.h"
#include "screens/qt/pictures.h"
#include "screens/qt/qtview.h"
#include "screens/qt/widgetscreen.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

constexpr int kFrame = 3;
constexpr int kCaption = 18;

struct Placed {
  QImage image;
  QPoint at;
};

// The dropped lists of a window's combo boxes, at their places on the screen.
std::vector<Placed> popupsOf(HWND window) {
  std::vector<Placed> out;
  const rd::user::Window* w = rd::user::view(window);
  if (!w) return out;
  for (HWND child : w->children)
    if (QWidget* popup = comboPopupOf(child)) out.push_back({popup->grab().toImage(), popup->geometry().topLeft()});
  return out;
}

// Owners before the windows they own, so that a dialog lies over its owner.
int depthOf(HWND window) {
  int depth = 0;
  // A window without an owner gets 0, its dialog 1, a dialog of that one 2. The cap of 16 ends the
  // walk even if the owners formed a ring.
  for (const rd::user::Window* w = rd::user::view(window); w && w->owner && depth < 16; w = rd::user::view(w->owner)) ++depth;
  return depth;
}

// Paints the frame's edges, lets the style draw the caption, then lays the client picture inside.
// A client of 200x100 becomes an image of 206x124 with the client at (3, 21).
QImage framed(TopWindow* top, bool active) {
  const rd::user::Window* w = rd::user::view(top->hwnd());
  QImage client = top->grab().toImage();
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
  // window with just a border has no caption and is returned bare.
  if (!w || (w->style & WS_CAPTION) != WS_CAPTION) return client;
  QImage image(client.width() + 2 * kFrame, client.height() + 2 * kFrame + kCaption, QImage::Format_ARGB32);
  image.fill(sysColor(COLOR_BTNFACE));
  QPainter p(&image);
  QRect outer = image.rect();
  p.setPen(sysColor(COLOR_3DLIGHT));
  p.drawLine(outer.topLeft(), outer.topRight());
  p.drawLine(outer.topLeft(), outer.bottomLeft());
  // Drawn after the light lines, so the dark colour takes the two corners they share.
  p.setPen(sysColor(COLOR_3DDKSHADOW));
  p.drawLine(outer.bottomLeft(), outer.bottomRight());
  p.drawLine(outer.topRight(), outer.bottomRight());
  p.setPen(sysColor(COLOR_BTNHIGHLIGHT));
  QRect inner = outer.adjusted(1, 1, -1, -1);
  p.drawLine(inner.topLeft(), inner.topRight());
  p.drawLine(inner.topLeft(), inner.bottomLeft());
  p.setPen(sysColor(COLOR_BTNSHADOW));
  p.drawLine(inner.bottomLeft(), inner.bottomRight());
  p.drawLine(inner.topRight(), inner.bottomRight());

  QStyleOptionTitleBar bar;
  // Fills rect, state and palette from the widget, so it has to run before the lines that replace
  // them with the caption's own.
  bar.initFrom(top);
  bar.rect = QRect(kFrame, kFrame, client.width(), kCaption);
  bar.text = top->windowTitle();
  bar.icon = top->windowIcon();
  bar.titleBarState = active ? Qt::WindowActive : Qt::WindowNoState;
  bar.state = QStyle::State_Enabled | (active ? QStyle::State_Active : QStyle::State_None);
  // Without a colour group, setColor sets the role for all groups, so the colours hold whichever
  // group the style reads.
  bar.palette.setColor(QPalette::Highlight, sysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  bar.palette.setColor(QPalette::HighlightedText, sysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  bar.palette.setColor(QPalette::Window, sysColor(COLOR_INACTIVECAPTION));
  bar.palette.setColor(QPalette::WindowText, sysColor(COLOR_INACTIVECAPTIONTEXT));
  bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
  bar.subControls = QStyle::SC_TitleBarLabel;
  if (w->style & WS_SYSMENU) {
    bar.titleBarFlags |= Qt::WindowSystemMenuHint;
    bar.subControls |= QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarCloseButton;
  }
  if (w->style & WS_MINIMIZEBOX) {
    bar.titleBarFlags |= Qt::WindowMinimizeButtonHint;
    bar.subControls |= QStyle::SC_TitleBarMinButton;
  }
  QFont font = top->font();
  font.setBold(true);
  p.setFont(font);
  top->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, top);
  p.drawImage(kFrame, kFrame + kCaption, client);
  return image;
}

}  // namespace

QImage grabWindow(HWND window) {
  // Changes otherwise reach the widgets at the next wait, and the picture would show the older
  // state.
  flush();
  WidgetScreen* s = WidgetScreen::current();
  TopWindow* top = s ? s->top(window) : nullptr;
  if (!top) return {};
  QImage client = top->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  auto popups = popupsOf(window);
  if (popups.empty()) return client;
  QPoint origin = top->geometry().topLeft();
  QRect bounds = client.rect();
  // Screen positions become client positions here. With the window at (300, 200), a client of
  // 200x100 and a list of 80x60 at (310, 290), the list lies at (10, 90) and the bounds grow to
  // 200x150. A list reaching left of or above the client makes the bounds' corner negative, which
  // the drawing below subtracts again.
  for (const auto& p : popups) bounds |= QRect(p.at - origin, p.image.size());
  QImage image(bounds.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.drawImage(-bounds.topLeft(), client);
  for (const auto& p : popups) painter.drawImage(p.at - origin - bounds.topLeft(), p.image);
  return image;
}

QImage grabDesktop() {
  flush();
  WidgetScreen* s = WidgetScreen::current();
  if (!s) return {};
  std::vector<TopWindow*> shown;
  for (TopWindow* t : s->tops())
    if (t->isVisible() && !t->isMinimized()) shown.push_back(t);
  // A stable sort keeps the screen's own order among windows of equal depth.
  std::stable_sort(shown.begin(), shown.end(), [](TopWindow* a, TopWindow* b) { return depthOf(a->hwnd()) < depthOf(b->hwnd()); });
  std::vector<Placed> layers;
  HWND active = GetActiveWindow();
  for (TopWindow* t : shown) {
    QImage image = framed(t, t->hwnd() == active);
    // Where the client starts inside the framed image, worked out from the sizes: for 206x124
    // around 200x100 it is (3, 21), and for a bare window (0, 0). Subtracting it keeps the client
    // at its real place, with the frame around it.
    QPoint offset((image.width() - t->width()) / 2, image.height() - t->height() - (image.width() - t->width()) / 2);
    layers.push_back({image, t->geometry().topLeft() - offset});
    // Lists follow their own window directly, so they cover it but lie under windows drawn later.
    for (auto& p : popupsOf(t->hwnd())) layers.push_back(p);
  }
  // The open menu goes last, over everything else.
  if (QMenu* menu = openMenu()) layers.push_back({menu->grab().toImage(), menu->geometry().topLeft()});
  if (layers.empty()) return {};
  // A null rectangle united with another gives the other, so the origin does not count towards the
  // bounds.
  QRect bounds;
  for (const auto& l : layers) bounds |= QRect(l.at, l.image.size());
  bounds.adjust(-16, -16, 16, 16);
  QImage desktop(bounds.size(), QImage::Format_RGB32);
  desktop.fill(sysColor(COLOR_DESKTOP));
  QPainter painter(&desktop);
  for (const auto& l : layers) painter.drawImage(l.at - bounds.topLeft(), l.image);
  return desktop;
}

void startScreenshotTimer() {
  const rd::Environment& env = rd::environment();
  if (env.screenshot.empty()) return;
  // Text that is no number gives 0, and a negative delay is raised to 0 below: the picture is then
  // taken as soon as the event loop runs timers.
  int ms = env.screenshotDelay.empty() ? 3000 : std::atoi(env.screenshotDelay.c_str());
  QString path = QString::fromLocal8Bit(env.screenshot.c_str());
  // The path is captured by value because this function has returned by then; with the application
  // as context, the callback is dropped if that goes first.
  QTimer::singleShot(std::max(0, ms), qApp, [path] {
    QImage picture = grabDesktop();
    if (!picture.isNull() && picture.save(path, "PNG"))
      std::fprintf(stderr, "rondisk: screenshot saved to %s\n", path.toLocal8Bit().constData());
    else
      std::fprintf(stderr, "rondisk: no screenshot could be saved to %s\n", path.toLocal8Bit().constData());
    // Posted after a failed save too, so that an unattended run still ends.
    PostQuitMessage(0);
  });
}

}  // namespace rd::qt
