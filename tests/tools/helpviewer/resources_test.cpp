/*
 * Checks which files a help document's resource names may reach, and what a load gives back for
 * them. Each test starts in a temporary directory with a help folder (a picture and a style sheet)
 * and one more picture outside it, and the loader is pointed at the folder last. The tests put
 * names through fileFor for the path check, through load for the contents, and at the end through
 * a HelpWindow, whose document asks for the same pictures. A refused picture comes back as a 16x16
 * image and a refused sheet as valid empty text, so refusal is told by size or emptiness.
 */
#include "resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include "helpwindow.h"
#include "print.h"

namespace {

using rd::helpviewer::ResourceLoader;

class ResourceLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("help/pictures")));
    // canonicalPath gives an empty string for a path that doesn't exist, so the folder has to be
    // made first. The canonical form is kept because expected paths are compared as strings, and
    // the temporary directory may itself be reached through a link.
    folder_ = QDir(root_.filePath(QStringLiteral("help"))).canonicalPath();
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder_ + QStringLiteral("/pictures/red.png")));
    ASSERT_TRUE(red.save(root_.filePath(QStringLiteral("outside.png"))));
    write(folder_ + QStringLiteral("/style.css"), "p { color: blue }");
    loader_.setFolder(root_.filePath(QStringLiteral("help")));
  }
  // A failed ASSERT here leaves only this helper: the test is marked failed but goes on. The file
  // is closed when f goes out of scope, so the bytes are on disk before the loader reads them.
  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString in(const char* name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }

  QTemporaryDir root_;
  QString folder_;
  ResourceLoader loader_;
};

TEST_F(ResourceLoaderTest, OnlyFilesInsideTheFolderAreNamed) {
  // Both links lie in the folder by name, but only one leads to a file in it. The path has to be
  // resolved before it is judged, and the answer is the target's path, not the link's.
  ASSERT_TRUE(QFile::link(root_.filePath(QStringLiteral("outside.png")), in("out-link.png")));
  ASSERT_TRUE(QFile::link(in("pictures/red.png"), in("in-link.png")));
  struct Case {
    const char* url;
    QString file;  // empty: refused
  } cases[] = {
      {"pictures/red.png", in("pictures/red.png")},
      {"./pictures/../style.css", in("style.css")},
      {"in-link.png", in("pictures/red.png")},
      {"out-link.png", {}},
      {"../outside.png", {}},
      {"pictures/missing.png", {}},
      {"/dev/zero", {}},
      {"file:///dev/zero", {}},
      {"file://host/pictures/red.png", {}},
      {"http://example.com/red.png", {}},
      {"qrc:/qt-project.org/styles/commonstyle/images/file-16.png", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(loader_.fileFor(QUrl(QString::fromLatin1(c.url))), c.file) << c.url;
  // A file URL is not refused for its scheme: the same form passes for a picture in the folder and
  // fails for one beside it.
  EXPECT_EQ(loader_.fileFor(QUrl::fromLocalFile(in("pictures/red.png"))), in("pictures/red.png"));
  EXPECT_EQ(loader_.fileFor(QUrl::fromLocalFile(root_.filePath(QStringLiteral("outside.png")))), QString());
}

TEST_F(ResourceLoaderTest, LoadsPicturesAndStyleSheetsAndPutsAPlaceholderForTheRest) {
  // Opening a FIFO for reading blocks until a writer comes, and none does here. A loader that
  // opened the file before looking at its kind would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(in("fifo.png")).constData(), 0600), 0);
  write(in("broken.png"), "not a picture");
  // One byte over the limit for a single file. These bytes are no picture either, so it is the
  // style sheet loop below that shows the size alone is enough to refuse.
  write(in("huge.png"), QByteArray(rd::helpviewer::kMaxResourceBytes + 1, 'x'));

  QImage red = loader_.load(QTextDocument::ImageResource, QUrl(QStringLiteral("pictures/red.png"))).value<QImage>();
  EXPECT_EQ(red.size(), QSize(20, 10));
  EXPECT_EQ(red.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(loader_.load(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css"))).toString(),
            QStringLiteral("p { color: blue }"));

  for (const char* url : {"fifo.png", "broken.png", "huge.png", "../outside.png", "/dev/zero"}) {
    QVariant picture = loader_.load(QTextDocument::ImageResource, QUrl(QString::fromLatin1(url)));
    ASSERT_EQ(picture.userType(), QMetaType::QImage) << url;
    // The real pictures are 20x10, so outside.png can't pass for the placeholder if it gets loaded
    // after all.
    EXPECT_EQ(picture.value<QImage>().size(), QSize(16, 16)) << url;
  }
  // broken.png is left out, as its bytes are good text for a style sheet. isValid tells an empty
  // sheet from no answer.
  for (const char* url : {"fifo.png", "huge.png", "../outside.png", "/dev/zero"}) {
    QVariant sheet = loader_.load(QTextDocument::StyleSheetResource, QUrl(QString::fromLatin1(url)));
    EXPECT_TRUE(sheet.isValid() && sheet.toString().isEmpty()) << url;
  }
}

// All of a document's files together stay within a budget, whatever each of them weighs.
TEST_F(ResourceLoaderTest, TheDocumentsFilesTogetherStayWithinALimit) {
  // Each sheet is exactly as large as one file may be, so only the total can refuse it. The 12
  // tries must be no fewer than the quotient expected below, or the count could not reach it.
  QByteArray sheet(rd::helpviewer::kMaxResourceBytes, ' ');
  int loaded = 0;
  for (int i = 0; i < 12; ++i) {
    QString name = QStringLiteral("sheet%1.css").arg(i);
    write(folder_ + QLatin1Char('/') + name, sheet);
    loaded += !loader_.load(QTextDocument::StyleSheetResource, QUrl(name)).toString().isEmpty();
  }
  EXPECT_EQ(loaded, rd::helpviewer::kMaxResourcesBytes / rd::helpviewer::kMaxResourceBytes);
  loader_.setFolder(folder_);  // a new document starts afresh
  EXPECT_FALSE(loader_.load(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("sheet0.css"))).toString().isEmpty());
}

// The window asks the loader, with the names the file gives resolved against its folder;
// a help file reached through a link finds its pictures where it really lies.
TEST_F(ResourceLoaderTest, TheWindowShowsPicturesBesideTheHelpFileOnly) {
  write(in("help.html"), "<html><p><img src=\"pictures/red.png\"><img src=\"../outside.png\"></p></html>");
  ASSERT_TRUE(QFile::link(in("help.html"), root_.filePath(QStringLiteral("link.html"))));
  // The link lies beside outside.png, where there is no pictures folder. Were names resolved
  // against the link's own directory, red.png would not be found and outside.png would be in
  // reach.
  for (QString help : {in("help.html"), root_.filePath(QStringLiteral("link.html"))}) {
    // A new window each round, so the second file's pictures can't come from what the first one's
    // document holds.
    rd::helpviewer::HelpWindow window;
    QString error;
    ASSERT_TRUE(window.load(help, &error)) << error.toStdString();
    QTextDocument* document = window.browser()->document();
    QImage red = document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pictures/red.png"))).value<QImage>();
    EXPECT_EQ(red.size(), QSize(20, 10)) << help.toStdString();
    QImage outside = document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("../outside.png"))).value<QImage>();
    EXPECT_EQ(outside.size(), QSize(16, 16)) << help.toStdString();
  }
}

}  // namespace
