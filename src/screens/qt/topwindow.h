// A top-level platform window as a desktop window. Its rectangle is its client area
// (the window manager draws the frame); a WS_BORDER popup draws its own line. Its hints
// follow its styles and owner: the buttons it asks for, the window type (a dialog for an
// owned window, the splash type for a popup without a caption), a task-bar entry only
// where Windows gives one, the program's icon, the above state of a topmost window. What
// the manager does or asks (move, close, minimise, activate) is reported to the platform,
// which decides.
#pragma once

#include <QWidget>

#include "platform/api/types.h"
#include "screens/qt/colors.h"
#include "screens/qt/x11.h"
#include "platform/user/view.h"

namespace rd::qt {

class TopWindow final : public QWidget {
 public:
  explicit TopWindow(const rd::user::Window& w);

  HWND hwnd() const { return hwnd_; }
  // Where the controls go.
  QWidget* client() const { return client_; }
  // Flags, caption, icon, place and enabled state; not the showing.
  void sync(const rd::user::Window& w);
  // The window it stays above (its owner while the owner shows), for the window manager.
  void setOwner(QWidget* owner);
  // Shows, minimises or hides as the platform has it; `force` also when the platform's
  // state did not change (the user changed the window's and the platform said no).
  void applyShown(const rd::user::Window& w, bool force);
  void setColors(const ControlColors& colors);
  // Minimised by the window manager together with the other windows of its modal group
  // (a dialog and the owner it disabled), which the platform keeps shown.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Shown { Unknown, Hidden, Minimized, Normal };
  Qt::WindowFlags flagsFor(const rd::user::Window& w) const;
  void reportPlace();

  HWND hwnd_;
  QWidget* client_;
  QRect placed_;
  QString title_;
  HICON iconBig_ = nullptr;
  HICON iconSmall_ = nullptr;
  Shown shown_ = Shown::Unknown;
  bool border_ = false;
  bool enabled_ = true;
  bool skipTaskbar_ = false;
  bool held_ = false;
  bool above_ = false;
  bool canMaximize_ = false;
  bool captioned_ = false;
  x11::Functions functions_;
  QWidget* owner_ = nullptr;
};

}  // namespace rd::qt
