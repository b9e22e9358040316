// A control: an outer widget at the control's rectangle that draws its edge (client
// edge, static edge, border), and the Qt widget inside that draws the control itself.
// The state comes only from the platform's window object; what the user does with the
// inner widget is taken by the input filter and reported through rd::input as it
// happened (the mouse at a point of the control), for the control to decide what it is.
#pragma once

#include <QAccessible>
#include <QMouseEvent>
#include <QWidget>

#include "platform/api/types.h"
#include "screens/qt/colors.h"
#include "platform/user/view.h"

namespace rd::qt {

class ControlHost : public QWidget {
 public:
  ControlHost(HWND hwnd, QWidget* parent);

  HWND hwnd() const { return hwnd_; }
  // Applies the window object's state (everything but the colours).
  void sync(const rd::user::Window& w);
  // The colours the control was last given by its parent (WM_CTLCOLOR*).
  void setColors(const ControlColors& colors);
  // After the windows are shown: what needs a shown widget (a dropped list).
  virtual void afterShown() {}

  // The widget the user works with; it has the Qt focus when the control has the
  // platform's focus.
  QWidget* inputWidget() const { return inner_; }
  // Controls that take no clicks (texts, pictures, group boxes) leave them to their
  // window, as Windows does.
  virtual bool takesClicks() const { return true; }
  // A mouse event on `target` (the inner widget or one inside it); true when it is
  // taken, false to let Qt have it (scrolling, a list's highlight). The control's own
  // reports the left button at its point in the inner widget.
  virtual bool mouse(QMouseEvent* event, QWidget* target);
  virtual bool wheel(QWidget* /*target*/) { return true; }
  // Who a key is for: the window's keyboard (reported to the platform), the control
  // itself (it reported what it means), or Qt's own widget.
  enum class KeyUse { Window, Taken, Qt };
  virtual KeyUse key(QKeyEvent* /*event*/, QWidget* /*target*/) { return KeyUse::Window; }
  // A list of the control's own shown outside it (a combo box's dropped list), or null.
  virtual QWidget* popup() const { return nullptr; }

  // What assistive technology reads of the control (accessible.cpp), as Windows'
  // accessibility gives it: its role, its name (by default its text, readable) and
  // value, and what it adds to the state every control has (disabled, invisible,
  // focusable, focused).
  virtual QAccessible::Role accessibleRole(const rd::user::Window& w) const = 0;
  virtual QString accessibleName(const rd::user::Window& w) const;
  virtual QString accessibleValue(const rd::user::Window& /*w*/) const { return {}; }
  virtual void addAccessibleState(const rd::user::Window& /*w*/, QAccessible::State& /*s*/) const {}
  // A control of lines (a list box, a combo box) has them as its children: what a line
  // adds to its state (scrolled out of view, hidden with its list), and where it lies
  // in the control's `box` (nowhere where it has no place of its own).
  virtual bool accessibleLines() const { return false; }
  virtual void addLineState(int /*index*/, QAccessible::State& /*s*/) const {}
  virtual QRect lineRect(int /*index*/, QRect /*box*/) const { return {}; }

 protected:
  virtual void syncState(const rd::user::Window& w) = 0;
  // The widget's place in its parent's client area.
  virtual QRect placement(const rd::user::Window& w) const;
  // Edit, list and combo boxes fill Base; the others Window.
  virtual bool isField() const { return false; }
  // Three-dimensional edits and list boxes draw WS_BORDER sunken, as Windows 95 does;
  // the others a black line.
  virtual bool sinksBorder() const { return false; }
  void setInner(QWidget* inner);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  const ControlColors& colors() const { return colors_; }
  bool platformEnabled() const { return enabled_; }
  int edgeWidth() const;

 private:
  void applyPalette();

  HWND hwnd_;
  QWidget* inner_ = nullptr;
  ControlColors colors_;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  bool enabled_ = true;
  QRect placed_;
};

// The host for a window object's class; null for a class the screen does not show.
ControlHost* createControl(const rd::user::Window& w, QWidget* parent);

// "&Open" as Qt shows mnemonics ("&&" stays a literal ampersand in both).
QString controlText(const std::string& text);
// "&Open" as it reads: "Open", "&&" one ampersand; the blanks around a label's text
// ("Artist : ") go (accessible.cpp).
QString readableText(const std::string& text);
// The name Windows gives an edit, a list or a combo box: the text of the label just
// before it, or none (accessible.cpp).
QString labelText(const rd::user::Window& w);

// Reports the left mouse button of a Qt event to the platform as it happened: pressed
// (twice quickly: a double click), released, or moved while held, at `at` in the
// window's client area. Other buttons are not reported.
void reportMouse(HWND window, const QMouseEvent& event, QPoint at);

}  // namespace rd::qt
