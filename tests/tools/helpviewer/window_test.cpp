// The guide as the window shows it: its title, its sections, and its links.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QFile>
#include <QScreen>
#include <set>
#include <vector>

#include "helpwindow.h"
#include "print.h"

namespace {

using rd::helpviewer::HelpWindow;

// Blocks come in document order, so comparing the result checks the order of the headings as well
// as their words. A level of 0 marks an ordinary paragraph.
std::vector<QString> headings(const QTextDocument& document) {
  std::vector<QString> out;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    if (b.blockFormat().headingLevel() > 0) out.push_back(b.text().trimmed());
  return out;
}

// Every fragment that is the start of a link, with the link's address.
std::vector<QTextFragment> links(const QTextDocument& document) {
  // A fragment is a run of text in one character format, so a link with a bold word in it gives
  // several entries. An anchor that only names a place has no address and is passed over.
  std::vector<QTextFragment> out;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty())
        out.push_back(it.fragment());
  return out;
}

// The match is exact, letter case included, and an entry of the contents line with the same words
// doesn't count, since it is no heading. Without a match the block is invalid, which the caller
// must test before using its layout.
QTextBlock headingBlock(const QTextDocument& document, const QString& text) {
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    if (b.blockFormat().headingLevel() > 0 && b.text().trimmed() == text) return b;
  return {};
}

// A real click on the first link to `href`; false when the document has no such link.
bool clickLink(HelpWindow& window, const QString& href) {
  QTextBrowser* browser = window.browser();
  for (const QTextFragment& f : links(*browser->document())) {
    // The address is compared as the file spells it, so "other.hlp" is looked for in that form and
    // not as a full path.
    if (f.charFormat().anchorHref() != href) continue;
    QTextCursor cursor(browser->document());
    // The middle of the link's text, so that the click doesn't land on an edge it shares with its
    // neighbour.
    cursor.setPosition(f.position() + f.length() / 2);
    // cursorRect is in the viewport's coordinates, which is why the viewport gets the click.
    // Nothing scrolls here: the link must be in the part of the document shown. The result tells
    // that a click was sent, not that the link was followed.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, browser->cursorRect(cursor).center());
    return true;
  }
  return false;
}

// Runs on the real guide, whose path the build gives in RD_HELP_SOURCE, so an edit to the guide
// can fail these tests. The web opener only records addresses, and no browser is started.
class GuideWindow : public testing::Test {
 protected:
  void SetUp() override {
    QString error;
    // A failure here keeps the test's body from running, so the tests can count on a loaded guide.
    ASSERT_TRUE(window_.load(QStringLiteral(RD_HELP_SOURCE), &error)) << error.toStdString();
    window_.setWebOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
  }
  const QTextDocument& document() { return *window_.browser()->document(); }

  HelpWindow window_;
  std::vector<QUrl> opened_;
};

TEST_F(GuideWindow, ShowsTheGuideWithItsSections) {
  // The window's title is not the document's own: the two differ here, and the Markdown file
  // further down gets the same window title.
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Rondisk help"));
  EXPECT_EQ(document().metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Rondisk 3.0 user guide"));
  const std::vector<QString> expected = {
      "Rondisk 3.0",          "The player window", "Play modes and Repeat", "Programming tracks",
      "The disc catalogue (CD Info)", "Settings", "The tray icon", "The system menu",
      "Starting Rondisk",     "Running on Linux"};
  EXPECT_EQ(headings(document()), expected);
  // Lower bounds only, as the size depends on the screen: at 800x600 the window is 680x552.
  EXPECT_GE(window_.width(), 500);
  EXPECT_GE(window_.height(), 400);
}

TEST_F(GuideWindow, NamesEveryControlAndSetting) {
  // The search is by substring and minds letter case, and the dots count: "Exit" is met by any
  // word that holds it, but "Restore..." needs all three dots.
  const QString text = document().toPlainText();
  for (const char* word : {"Track list", "Display", "Play", "Stop", "Previous", "Next", "CLR", "Off", "Normal",
                           "Single", "Program", "Repeat", "E (eject)", "L (load)", "V (volume)", "25",
                           "artist", "CD title", "genre", "cdplayer.ini", "Window should stay on top",
                           "Minimize to system tray", "Splash", "Auto play", "LCD Color", "default CD Player",
                           "Restore...", "Settings...", "Set CD Info...", "Volume...", "About...", "Exit",
                           "About Rondisk...", "Rondisk help", "Set Artist and Album name", "View options",
                           "RONDISK_DRIVE", "RONDISK_AUDIO", "RONDISK_WINDIR", "RONDISK_REGISTRY", "RONDISK_VOLUME"})
    EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
}

TEST_F(GuideWindow, EveryLinkInsideTheGuideHasItsPlace) {
  // All the names are gathered before any link is checked, because a link may point forward as
  // well as back. One fragment can carry several names.
  std::set<QString> places;
  for (QTextBlock b = document().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      for (const QString& name : it.fragment().charFormat().anchorNames()) places.insert(name);
  auto found = links(document());
  // Without this, a guide whose links were lost would pass, as the loop below would have nothing
  // to check.
  ASSERT_GE(found.size(), 9u) << "the contents line alone links nine sections";
  for (const QTextFragment& f : found) {
    QString href = f.charFormat().anchorHref();
    ASSERT_TRUE(href.startsWith(QLatin1Char('#'))) << href.toStdString() << ": the guide links only inside itself";
    // mid(1) drops the "#": the link "#cdinfo" needs a place named "cdinfo".
    EXPECT_TRUE(places.count(href.mid(1))) << href.toStdString() << " has no place to go to";
  }
}

TEST_F(GuideWindow, ClickingAContentsLinkScrollsToItsSection) {
  window_.show();
  // The click goes by positions on the screen, so the window has to be shown and laid out first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  QScrollBar* scroll = window_.browser()->verticalScrollBar();
  // Starting from the top makes any later value the work of the click.
  ASSERT_EQ(scroll->value(), 0);
  ASSERT_TRUE(clickLink(window_, QStringLiteral("#cdinfo")));

  EXPECT_GT(scroll->value(), 0);
  QTextBlock section = headingBlock(document(), QStringLiteral("The disc catalogue (CD Info)"));
  ASSERT_TRUE(section.isValid());
  // The heading's place in the document less the amount scrolled is its distance from the top of
  // the view: a heading at 900 with the bar at 890 stands at 10, within the bounds below.
  int top = static_cast<int>(section.layout()->position().y()) - scroll->value();
  EXPECT_GE(top, -2) << "the section's heading is above the window";
  EXPECT_LE(top, 40) << "the section's heading is not at the top of the window";
  // A link inside the guide must not reach the web opener.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(GuideWindow, EscClosesTheWindow) {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  // The key goes to the text browser, not the window, so Esc has to work while the text has the
  // focus.
  QTest::keyClick(window_.browser(), Qt::Key_Escape);
  EXPECT_FALSE(window_.isVisible());
}

// A help file with links out of it: only the web page leaves, for the browser; the
// document shown never changes.
TEST(HelpWindowLinks, WebPagesGoToTheBrowserAndNothingElseIsFollowed) {
  QTemporaryDir dir;
  // The same file name as in the Markdown test below, but with HTML in it: the format has to be
  // told from the contents, since the suffix is the same.
  QString path = dir.filePath(QStringLiteral("rondisk.hlp"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<html><body><h1>Links</h1>"
          "<p><a href=\"https://rondisk.example.org/\">home page</a></p>"
          "<p><a href=\"file:///usr/bin/xterm\">a program</a></p>"
          "<p><a href=\"other.hlp\">another file</a></p>"
          "<p><a href=\"mailto:someone@example.org\">mail</a></p></body></html>");
  // Closing writes out what QFile has buffered; the window opens the file by its path and would
  // otherwise find it short or empty.
  f.close();
  HelpWindow window;
  std::vector<QUrl> opened;
  bool browserTakes = true;
  // browserTakes is captured by reference, so setting it to false later changes the answer without
  // a new opener.
  window.setWebOpener([&](const QUrl& url) {
    opened.push_back(url);
    return browserTakes;
  });
  QString error;
  ASSERT_TRUE(window.load(path, &error)) << error.toStdString();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Kept from before the first click, to be compared after the last.
  const QString text = window.browser()->toPlainText();

  for (const char* href : {"file:///usr/bin/xterm", "other.hlp", "mailto:someone@example.org"}) {
    ASSERT_TRUE(clickLink(window, QString::fromLatin1(href))) << href;
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QLatin1String("not followed"))) << href;
  }
  // Checked after all three clicks: none of these addresses may be offered to the opener, not even
  // to be turned down.
  EXPECT_TRUE(opened.empty());

  ASSERT_TRUE(clickLink(window, QStringLiteral("https://rondisk.example.org/")));
  // Fatal, because the next line indexes the vector.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://rondisk.example.org/")));
  // From here the opener reports failure, which the window must tell in its status bar and not
  // pass over.
  browserTakes = false;
  ASSERT_TRUE(clickLink(window, QStringLiteral("https://rondisk.example.org/")));
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QLatin1String("No web browser")));
  EXPECT_EQ(window.browser()->toPlainText(), text) << "a link replaced the document";
}

TEST(HelpWindowMarkdown, AMarkdownHelpFileShowsItsHeadings) {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("rondisk.hlp"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("# Rondisk\n\nA player.\n\n## Buttons\n\n- **Play** plays\n\n## Modes\n\ntext\n");
  f.close();
  HelpWindow window;
  QString error;
  ASSERT_TRUE(window.load(path, &error)) << error.toStdString();
  // Headings of both levels count alike. The parentheses around the vector keep its commas from
  // splitting the macro's arguments.
  EXPECT_EQ(headings(*window.browser()->document()), (std::vector<QString>{"Rondisk", "Buttons", "Modes"}));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Rondisk help"));
  // The asterisks are gone only if the text was read as Markdown; shown as plain text it would
  // keep them.
  EXPECT_FALSE(window.browser()->toPlainText().contains(QLatin1String("**")));
}

// Compares bytes, not text, so even a changed line ending fails. The copy has to be built before
// the test runs.
TEST(HelpFileCopy, TheBuildPutsTheGuideBesideTheProgram) {
  QFile source(QStringLiteral(RD_HELP_SOURCE));
  QFile copy(QStringLiteral(RD_HELP_COPY));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << RD_HELP_COPY;
  EXPECT_EQ(copy.readAll(), source.readAll());
}

// The window keeps its own size where the work area holds it and its frame, and takes
// what the work area leaves otherwise: an 800x600 screen, a 1280x800 one at twice the
// scale (640x400 in the window's pixels), a panel across the top.
TEST(HelpWindowSize, FitsTheWorkAreaAndKeepsItsOwnSizeWhenItCan) {
  const QSize own(680, 620);
  struct Case {
    const char* what;
    QRect workArea;
    QSize expected;
  } cases[] = {
      {"a large screen", QRect(0, 0, 1920, 1080), own},
      {"just large enough", QRect(0, 0, 696, 668), own},
      {"800x600", QRect(0, 0, 800, 600), QSize(680, 552)},
      {"1280x800 at 2x", QRect(0, 0, 640, 400), QSize(624, 352)},
      {"a panel at the top", QRect(0, 30, 1024, 738), QSize(680, 620)},
      {"a panel on a small screen", QRect(0, 30, 800, 570), QSize(680, 522)},
  };
  // The frame takes 16 across and 48 down. 696x668 is just 680+16 by 620+48, so the window keeps
  // its size; 800x600 leaves 784x552, so only the height shrinks; 640x400 leaves 624x352, and both
  // do. A panel counts through the smaller height alone, not through where the area starts: 570-48
  // is 522.
  for (const auto& c : cases) EXPECT_EQ(rd::helpviewer::fittedSize(own, c.workArea), c.expected) << c.what;
  // The offscreen screen is 800x600: the window opens inside it.
  HelpWindow window;
  EXPECT_EQ(window.size(), rd::helpviewer::fittedSize(own, window.screen()->availableGeometry()));
  // The same 48 as in the table, so the frame fits in the work area as well as the window.
  EXPECT_LE(window.height() + 48, window.screen()->availableGeometry().height());
}

}  // namespace
