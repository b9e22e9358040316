/*
 * Checks how a help file becomes text with a format: detectFormat from a name and text alone,
 * readHelpFile from files on disk. The fixture's write() puts bytes into a temporary directory and
 * gives back the path that readHelpFile takes. A refused file must give no result and an error
 * that holds its path.
 */
#include "helpfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "print.h"

namespace {

using rd::helpviewer::detectFormat;
using rd::helpviewer::HelpFormat;
using rd::helpviewer::readHelpFile;

class HelpFileTest : public testing::Test {
 protected:
  // The QFile closes when the function returns, so the bytes are on disk before a caller reads
  // them. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  QString write(const QString& name, const QByteArray& bytes) {
    QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
};

// The extensions html, htm, md and markdown decide in any case of letters, even against the text:
// guide.md stays Markdown with <html> in it. For .hlp the text decides, by how it starts once
// leading blanks are passed over.
TEST(HelpFileFormat, DetectedFromNameThenText) {
  struct Case {
    const char* name;
    const char* text;
    HelpFormat format;
  } cases[] = {
      {"rondisk.hlp", "<!DOCTYPE html>\n<html><body>x</body></html>", HelpFormat::Html},
      {"rondisk.hlp", "\n  <HTML>\n<body>x</body>", HelpFormat::Html},
      {"rondisk.hlp", "<body><p>x</p></body>", HelpFormat::Html},
      {"rondisk.hlp", "<?xml version=\"1.0\"?><html/>", HelpFormat::Html},
      {"rondisk.hlp", "# Rondisk\n\nPress <b>Play</b>.", HelpFormat::Markdown},
      {"rondisk.hlp", "<b>Rondisk</b> plays CDs", HelpFormat::Markdown},  // inline HTML only
      {"rondisk.hlp", "", HelpFormat::Markdown},
      {"guide.HTML", "# not markdown here", HelpFormat::Html},
      {"guide.htm", "plain", HelpFormat::Html},
      {"guide.md", "<html><body>x</body></html>", HelpFormat::Markdown},
      {"guide.Markdown", "<html>", HelpFormat::Markdown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(detectFormat(QString::fromLatin1(c.name), QString::fromLatin1(c.text)), c.format)
        << c.name << ": " << c.text;
}

TEST_F(HelpFileTest, TextIsDecodedWhateverItsEncoding) {
  // The é is one byte in Latin-1 and two in UTF-8, and the note does not exist in Latin-1, which
  // is why that case leaves it out. In every case a byte order mark must be gone from the text.
  const QString expected = QStringLiteral("# Caf\u00e9 \u266a");
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"utf8.hlp", expected.toUtf8(), expected},
      {"bom8.hlp", QByteArray("\xEF\xBB\xBF") + expected.toUtf8(), expected},
      {"bom16.hlp", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2),
       expected},
      {"latin1.hlp", QByteArray("# Caf\xE9"), QStringLiteral("# Caf\u00e9")},
  };
  for (const auto& c : cases) {
    QString error;
    auto help = readHelpFile(write(QString::fromLatin1(c.name), c.bytes), &error);
    // Stops the test here, because the lines below dereference the result.
    ASSERT_TRUE(help) << c.name << ": " << error.toStdString();
    EXPECT_EQ(help->text, c.text) << c.name;
    EXPECT_EQ(help->format, HelpFormat::Markdown) << c.name;
  }
}

TEST_F(HelpFileTest, FilesThatCannotBeShownSayWhy) {
  QDir(dir_.path()).mkdir(QStringLiteral("folder.hlp"));
  // The length is given because the bytes hold zeros; without it the array would end after three
  // bytes.
  QByteArray winhelp("\x3F\x5F\x03\x00\x10\x00\x00\x00", 8);
  struct Case {
    QString path;
    const char* reason;
  } cases[] = {
      {dir_.filePath(QStringLiteral("missing.hlp")), "no such file"},
      {dir_.filePath(QStringLiteral("folder.hlp")), "folder"},
      {write(QStringLiteral("old.hlp"), winhelp), "binary"},
      {QStringLiteral("/dev/zero"), "a FIFO or a device, not a file"},
  };
  for (const auto& c : cases) {
    // A start value that holds neither path nor reason, so a failure that leaves the error
    // untouched is caught.
    QString error = QStringLiteral("unchanged");
    EXPECT_FALSE(readHelpFile(c.path, &error)) << c.reason;
    EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
  }
}

TEST_F(HelpFileTest, OversizedFileIsRefused) {
  QString path = write(QStringLiteral("huge.hlp"), "# big\n");
  // Growing the file by resize reaches one byte over the limit without building the content in
  // memory.
  ASSERT_TRUE(QFile::resize(path, rd::helpviewer::kMaxHelpFileBytes + 1));
  QString error;
  EXPECT_FALSE(readHelpFile(path, &error));
  EXPECT_TRUE(error.contains(QLatin1String("too large"))) << error.toStdString();
  // At the limit the size is acceptable (the zero bytes of the resize are another matter).
  ASSERT_TRUE(QFile::resize(path, rd::helpviewer::kMaxHelpFileBytes));
  error.clear();
  readHelpFile(path, &error);
  EXPECT_FALSE(error.contains(QLatin1String("too large"))) << error.toStdString();
}

TEST_F(HelpFileTest, UnreadableFileIsRefused) {
  QString path = write(QStringLiteral("locked.hlp"), "# locked\n");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
  // A privileged user can open a file without any permission bits, and then there is no refusal to
  // test.
  QFile probe(path);
  if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads files whatever their permissions";
  QString error;
  EXPECT_FALSE(readHelpFile(path, &error));
  EXPECT_TRUE(error.contains(path)) << error.toStdString();
}

}  // namespace
