// The viewer as the player starts it: a process with a file name, and its exit code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "options.h"
#include "viewer.h"

namespace {

struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

Outcome viewer(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(RD_HELPVIEWER), args);
  Outcome run;
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exitCode = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

TEST(HelpViewerProgram, PrintsTheGuideAsText) {
  Outcome run = viewer({QStringLiteral("--text"), QStringLiteral(RD_HELP_SOURCE)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  for (const char* heading : {"The player window", "Play modes and Repeat", "Programming tracks", "Settings",
                              "The tray icon", "Running on Linux"})
    EXPECT_TRUE(run.out.contains(QLatin1String(heading))) << heading;
  EXPECT_FALSE(run.out.contains(QLatin1String("<h2"))) << "markup was printed, not the text";
}

TEST(HelpViewerProgram, AMissingFileExitsWithOneAndSaysWhich) {
  QTemporaryDir dir;
  QString missing = dir.filePath(QStringLiteral("rondisk.hlp"));
  Outcome run = viewer({QStringLiteral("--text"), missing});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
}

TEST(HelpViewerProgram, UsageOnRequestAndOnMistakes) {
  Outcome help = viewer({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QLatin1String("usage: rondisk-helpviewer"))) << help.out.toStdString();

  Outcome none = viewer({});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_TRUE(none.err.contains(QLatin1String("no help file given"))) << none.err.toStdString();
  EXPECT_TRUE(none.out.isEmpty());
}

TEST(HelpViewerProgram, DrawsTheWindowIntoAPicture) {
  QTemporaryDir dir;
  QString png = dir.filePath(QStringLiteral("help.png"));
  Outcome run = viewer({QStringLiteral("--snapshot"), png, QStringLiteral(RD_HELP_SOURCE)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 500);
  EXPECT_GE(image.height(), 400);
  // Text was drawn: the picture holds both light and dark pixels.
  int dark = 0, light = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      int g = qGray(image.pixel(x, y));
      dark += g < 80;
      light += g > 200;
    }
  EXPECT_GT(dark, 200);
  EXPECT_GT(light, 10000);

  Outcome bad = viewer({QStringLiteral("--snapshot"), dir.filePath(QStringLiteral("no/such/dir/x.png")),
                    QStringLiteral(RD_HELP_SOURCE)});
  EXPECT_EQ(bad.exitCode, 1);
}

TEST(HelpViewerRun, ShowsTheWindowUntilTheUserClosesIt) {
  rd::helpviewer::Options options;
  options.mode = rd::helpviewer::Mode::Show;
  options.file = RD_HELP_SOURCE;
  QString title;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QMainWindow*>(w)) {
        title = w->windowTitle();
        w->close();
      }
  });
  poll.start(10);
  QTimer guard;  // never hang the test run; gone with the test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(3); });
  guard.start(10000);
  EXPECT_EQ(rd::helpviewer::run(options), 0);
  poll.stop();
  EXPECT_EQ(title, QStringLiteral("Rondisk help"));
}

// In the window's own mode the failure is told in a message box, which the user closes.
TEST(HelpViewerRun, AMissingFileShowsAMessageBoxThenEndsWithOne) {
  QTemporaryDir dir;
  rd::helpviewer::Options options;
  options.mode = rd::helpviewer::Mode::Show;
  options.file = dir.filePath(QStringLiteral("rondisk.hlp")).toStdString();

  QString title, text;
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = true;
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  poll.start(10);
  QTimer guard;  // never hang the test run; gone with the test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  guard.start(10000);
  int code = rd::helpviewer::run(options);
  poll.stop();
  EXPECT_EQ(code, 1);
  ASSERT_TRUE(seen) << "no message box was shown";
  EXPECT_EQ(title, QStringLiteral("Rondisk help"));
  EXPECT_TRUE(text.contains(QString::fromStdString(options.file))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("no such file"))) << text.toStdString();
}

}  // namespace
