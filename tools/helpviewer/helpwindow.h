// The viewer's window: the help document in a scrolling browser, the address of the link
// under the mouse in the status bar.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

#include "resources.h"

class QTextBrowser;

namespace rd::helpviewer {

inline const char kWindowTitle[] = "Rondisk help";

// The size the window opens at: its own where the screen's work area holds it with the
// manager's frame, else what the work area leaves (a small screen, or a scaled one whose
// work area is small in the window's own pixels).
QSize fittedSize(QSize own, const QRect& workArea);

class HelpWindow : public QMainWindow {
 public:
  // Hands a web address to the desktop; true when it was taken.
  using WebOpener = std::function<bool(const QUrl&)>;

  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the file; false, with a sentence for the user in `error`, when it cannot be read.
  bool load(const QString& path, QString* error);

  // What a click on a link does: a jump inside the document, a web page handed to the
  // desktop's browser, or nothing but a note in the status bar.
  void followLink(const QUrl& link);

  void setWebOpener(WebOpener opener) { webOpener_ = std::move(opener); }
  QTextBrowser* browser() const { return browser_; }

 private:
  ResourceLoader resources_;  // before the browser, which asks it
  QTextBrowser* browser_;
  QUrl documentUrl_;
  WebOpener webOpener_;
};

}  // namespace rd::helpviewer
