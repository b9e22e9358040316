// The viewer as the player starts it: a process with a file name, and its exit code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "options.h"
#include "viewer.h"

namespace {

// exitCode stays -1 when the viewer crashed, ran out of time or did not start, so a check for 0, 1
// or 2 fails.
struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the viewer named by RD_HELPVIEWER to its end, in this process's environment and so on the
// offscreen platform too. What it printed is collected only after a normal exit.
Outcome viewer(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(RD_HELPVIEWER), args);
  Outcome run;
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
    // waitForFinished returns false after 30 seconds or when the start failed. The second wait
    // lets a killed process end before its QProcess is destroyed.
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
  // Exit code 1 stands for a help file that cannot be shown. The sentence goes to standard error
  // and standard output stays empty, so a reader of the text never takes the error for it.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
}

TEST(HelpViewerProgram, UsageOnRequestAndOnMistakes) {
  // Usage that was asked for goes to standard output with code 0. A mistaken command line gives
  // code 2 and writes to standard error, which keeps it apart from the 1 of a file that fails.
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
  // Every second pixel both ways is a quarter of the picture: at the least size accepted, 500 by
  // 400, that is 50,000 samples. More than 10,000 must be light and more than 200 dark, which a
  // blank page of one colour cannot meet.
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      int g = qGray(image.pixel(x, y));
      dark += g < 80;
      light += g > 200;
    }
  EXPECT_GT(dark, 200);
  EXPECT_GT(light, 10000);

  // The folder does not exist, so the picture cannot be saved, and that has to show in the exit
  // code.
  Outcome bad = viewer({QStringLiteral("--snapshot"), dir.filePath(QStringLiteral("no/such/dir/x.png")),
                    QStringLiteral(RD_HELP_SOURCE)});
  EXPECT_EQ(bad.exitCode, 1);
}

// The file is closed on return, so a viewer started afterwards reads the whole content. Writing to
// a name again replaces what it held.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  return path;
}

// What a help file names is read only from regular files beside it: before, /dev/zero as a
// picture, a background or a style sheet ended the viewer with bad_alloc, and a FIFO hung it.
// The harness kills a viewer that does not end, which fails the case.
TEST(HelpViewerProgram, DrawsAFileThatNamesDevicesFifosAndFilesElsewhere) {
  QTemporaryDir dir;
  // No process opens this FIFO for writing, so a plain blocking open for reading would never
  // return.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
  // A symbolic link: its name lies beside the help file but it leads to a device, so looking at
  // the folder in the name is not enough.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.png"))));
  struct Case {
    const char* what;
    const char* html;
  } cases[] = {
      {"/dev/zero as a picture", "<p><img src=\"/dev/zero\"></p>"},
      {"/dev/zero as a background", "<body background=\"/dev/zero\"><p>x</p></body>"},
      {"/dev/urandom as a table's background", "<table background=\"file:///dev/urandom\"><tr><td>x</td></tr></table>"},
      {"/dev/zero imported as a style sheet", "<head><style>@import url(/dev/zero);</style></head><p>x</p>"},
      {"a FIFO as a picture", "<p><img src=\"fifo.png\"></p>"},
      {"a FIFO imported as a style sheet", "<head><style>@import url(fifo.png);</style></head><p>x</p>"},
      {"a link beside it to /dev/zero", "<p><img src=\"zero.png\"></p>"},
  };
  QString png = dir.filePath(QStringLiteral("shot.png"));
  for (const auto& c : cases) {
    QString help = writeFile(dir, QStringLiteral("help.html"), QByteArray("<html>") + c.html + "<p>The end.</p></html>");
    // Without this the picture of the case before would still be there, and a viewer that drew
    // nothing would pass.
    QFile::remove(png);
    Outcome run = viewer({QStringLiteral("--snapshot"), png, help});
    // A picture or style sheet that is not loaded is no failure; the rest of the page is still
    // drawn.
    EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull()) << c.what;
  }
  // Markdown's pictures, and the HTML it holds, come through the same loader.
  QString markdown = writeFile(dir, QStringLiteral("help.md"), "# Help\n\n![zero](/dev/zero) ![fifo](fifo.png)\n\n<img src=\"zero.png\">\n");
  Outcome run = viewer({QStringLiteral("--snapshot"), png, markdown});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// Refused with a sentence, without waiting for a writer that never comes or laying out what
// overflows the stack (3,000 tables inside one another ended it with SIGSEGV).
TEST(HelpViewerProgram, RefusesAFifoAFileTooDeepAndAFileTooLarge) {
  QTemporaryDir dir;
  QString fifo = dir.filePath(QStringLiteral("fifo.hlp"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // 3000 tables with a row and a cell each make 9000 open elements, yet the file is small, so its
  // depth is the reason for the refusal and not its size.
  QByteArray deep = "<html><body>" + QByteArray("<table><tr><td>").repeated(3000) + "x</body></html>";
  // 45 bytes a line, 7000 times, make 315,000 bytes. Each paragraph is closed, so nothing nests
  // and only the size can be the reason.
  QByteArray large = QByteArray("<p>A line of the guide, again and again.</p>\n").repeated(7000);
  struct Case {
    QString path;
    const char* reason;
  } cases[] = {
      {fifo, "a FIFO or a device, not a file"},
      {writeFile(dir, QStringLiteral("deep.hlp"), deep), "deep inside one another"},
      {writeFile(dir, QStringLiteral("large.hlp"), large), "too large"},
  };
  for (const auto& c : cases) {
    // Both modes must refuse alike, before any text is printed or a picture drawn.
    for (const char* mode : {"--text", "--snapshot"}) {
      QStringList args{QString::fromLatin1(mode)};
      // --snapshot takes the picture's name as its next argument, so it goes in ahead of the help
      // file.
      if (args[0] == QLatin1String("--snapshot")) args << dir.filePath(QStringLiteral("shot.png"));
      Outcome run = viewer(args << c.path);
      EXPECT_EQ(run.exitCode, 1) << c.reason << " " << mode;
      EXPECT_TRUE(run.err.contains(c.path) && run.err.contains(QLatin1String(c.reason))) << run.err.toStdString();
    }
  }
}

// Calls run() in the test's own process. It does not return while the window is open, so a timer
// plays the user: every 10 ms it looks for a visible main window, notes its title and closes it.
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
  // Ends the event loop after 10 seconds with a code that differs from the expected 0.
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
  // The message box holds up run() in an event loop of its own, in which this timer still fires.
  // Until the box is up, or while another kind of modal widget is active, the cast gives null and
  // the next tick tries again.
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
  // Closes a modal widget of any kind, since that is what would hold up the test. If it was not a
  // message box, `seen` is still false and the check below fails.
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  guard.start(10000);
  int code = rd::helpviewer::run(options);
  poll.stop();
  EXPECT_EQ(code, 1);
  // Ends the test here when there was no box, as title and text would then be empty and say
  // nothing more.
  ASSERT_TRUE(seen) << "no message box was shown";
  EXPECT_EQ(title, QStringLiteral("Rondisk help"));
  EXPECT_TRUE(text.contains(QString::fromStdString(options.file))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("no such file"))) << text.toStdString();
}

}  // namespace
