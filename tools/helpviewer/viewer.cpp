/*
 * Carries out one run: the file is loaded into a HelpWindow whatever the mode, and the loaded
 * window is then printed, drawn into a picture or shown until the event loop ends. Text and
 * pictures therefore come from the same document the user would see.
 */
#include "viewer.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTextBrowser>
#include <QTextDocument>
#include <cstdio>

#include "helpwindow.h"

namespace rd::helpviewer {
namespace {

void tellOnStderr(const QString& message) {
  std::fprintf(stderr, "rondisk-helpviewer: %s\n", message.toLocal8Bit().constData());
}

int printText(HelpWindow& window) {
  QByteArray text = window.browser()->document()->toPlainText().toUtf8();
  text.append('\n');
  // Output to stdout is buffered, so a full disk may show up only at the flush; both results
  // decide the exit code.
  return std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) == static_cast<size_t>(text.size()) &&
                 std::fflush(stdout) == 0
             ? 0
             : 1;
}

int writeSnapshot(HelpWindow& window, const QString& png) {
  window.show();
  // Lets the events queued by show() be handled before the window is grabbed.
  QApplication::processEvents();
  if (!window.grab().save(png, "PNG")) {
    tellOnStderr(QStringLiteral("cannot write the picture \"%1\"").arg(png));
    return 1;
  }
  return 0;
}

}  // namespace

void prepareEnvironment(const Options& options) {
  // Qt reads this variable while the application object is constructed; a value already set is
  // kept.
  if ((options.mode == Mode::Text || options.mode == Mode::Snapshot) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

int run(const Options& options) {
  HelpWindow window;
  QString error;
  if (!window.load(QString::fromLocal8Bit(options.file.c_str()), &error)) {
    tellOnStderr(error);
    if (options.mode == Mode::Show) QMessageBox::critical(nullptr, QString::fromLatin1(kWindowTitle), error);
    return 1;
  }
  switch (options.mode) {
    case Mode::Text:
      return printText(window);
    case Mode::Snapshot:
      return writeSnapshot(window, QString::fromLocal8Bit(options.snapshot.c_str()));
    case Mode::Show:
      window.show();
      return QApplication::exec();
    // main() answers these modes before it calls run(). Naming them instead of using a default
    // lets a compiler warn about a Mode left out.
    case Mode::Help:
    case Mode::Version:
    case Mode::Usage:
      break;
  }
  return 1;
}

}  // namespace rd::helpviewer
