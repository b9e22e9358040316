/*
 * Checks the measure that keeps a help text from being too complex to lay out: how deep elements
 * lie, how deep tables lie, and how many pictures there are. The first test fixes the numbers
 * measureMarkup gives for small texts; the second fixes the limits tooComplexToShow applies to
 * such numbers and the sentences it answers with.
 */
#include "markup.h"

#include <gtest/gtest.h>

#include <QFile>

#include "helpfile.h"

namespace {

using rd::helpviewer::measureMarkup;

QString repeated(const char* piece, int times) { return QString::fromLatin1(piece).repeated(times); }

// The count follows the parser's nesting: closes it makes up do not deepen a file that
// leaves them out, and nothing hidden from the count is nested by the parser.
TEST(MarkupSize, CountsWhatTheParserNests) {
  // Both depths are the greatest reached, not totals. 200 open paragraphs in a body give 2, since
  // each <p> closes the one before it; five tables inside cells give 15, a table, a row and a cell
  // each time. A lone <td> gives 3, because a table and a row are counted around it.
  struct Case {
    const char* what;
    QString text;
    // Pictures, unlike the depths, add up over the whole text, in HTML and Markdown notation
    // alike.
    int nesting, tableNesting, pictures;
  } cases[] = {
      {"closed elements", QStringLiteral("<html><body><p>a</p><p>b <b>c</b></p></body></html>"), 4, 0, 0},
      {"paragraphs left open", QStringLiteral("<body>") + repeated("<p>para", 200), 2, 0, 0},
      {"list items left open", QStringLiteral("<ul>") + repeated("<li>item", 200) + QStringLiteral("</ul>"), 2, 0, 0},
      {"a list inside an item", QStringLiteral("<ul><li>a<ul><li>b<li>c</ul><li>d</ul>"), 4, 0, 0},
      {"cells and rows left open", QStringLiteral("<table>") + repeated("<tr><td>a<td>b<th>c", 100) + QStringLiteral("</table>"), 3, 1, 0},
      {"a stray cell gets a row and a table", repeated("<td>a", 50), 3, 1, 0},
      {"tables inside cells", repeated("<table><tr><td>", 5) + QStringLiteral("x"), 15, 5, 0},
      {"a table's parts count as open even when self-closed", repeated("<table/><tr/><td/>", 5), 15, 5, 0},
      {"self-closed and void elements", repeated("<div/><br><hr/><img src=a.png><meta charset=utf-8>", 100), 0, 0, 100},
      {"definitions", QStringLiteral("<dl>") + repeated("<dt>term<dd>meaning", 50) + QStringLiteral("</dl>"), 3, 0, 0},
      {"a close tag closes what lies inside", QStringLiteral("<div><b><i><u>x</div><div>y</div>"), 4, 0, 0},
      {"a close tag with nothing open", repeated("</div>", 20) + QStringLiteral("<p>x"), 1, 0, 0},
      {"tags in a comment", QStringLiteral("<!-- > ") + repeated("<table>", 30) + QStringLiteral(" -->"), 0, 0, 0},
      {"an unclosed comment", QStringLiteral("<!-- ") + repeated("<table>", 30), 0, 0, 0},
      {"a quoted '>' in a value", QStringLiteral("<p title=\"a>") + repeated("<table>", 30) + QStringLiteral("\">"), 1, 0, 0},
      {"a quotation mark inside a bare value", QStringLiteral("<p title=it's>") + repeated("<table>", 10) + QStringLiteral("'>"), 11, 10, 0},
      {"a '<' ends a tag", QStringLiteral("<p title=a<table><table>"), 3, 2, 0},
      {"a spaced tag name", QStringLiteral("< table>< table>"), 2, 2, 0},
      {"a '<' before no name", QStringLiteral("x <= 3, y < = 2 <"), 0, 0, 0},
      {"upper-case tags", QStringLiteral("<TABLE><TR><TD>x</td></TR></table><TABLE>"), 3, 1, 0},
      {"style and script are parsed", repeated("<style>", 5) + repeated("<script>", 5), 10, 0, 0},
      {"Markdown pictures", QStringLiteral("# T\n\n![one](a.png) and ![two](b.png)\n"), 0, 0, 2},
      {"HTML inside Markdown", QStringLiteral("# T\n\n") + repeated("<table><tr><td>", 3) + QStringLiteral("\n"), 9, 3, 0},
  };
  for (const auto& c : cases) {
    auto size = measureMarkup(c.text);
    EXPECT_EQ(size.nesting, c.nesting) << c.what;
    EXPECT_EQ(size.tableNesting, c.tableNesting) << c.what;
    EXPECT_EQ(size.pictures, c.pictures) << c.what;
  }
}

TEST(MarkupSize, RefusesWhatLiesTooDeepOrHoldsTooMuch) {
  using namespace rd::helpviewer;
  // Each limit is tried at its value, which is still shown, and at one more, which is not. Eight
  // tables with their rows and cells make 24 levels, well under the 64 for parts, so only the
  // table limit can refuse the ninth. 3000 of them pass both limits, and the tables are the reason
  // given.
  struct Case {
    QString text;
    const char* reason;  // nullptr: shown
  } cases[] = {
      {repeated("<table><tr><td>", kMaxTableNesting), nullptr},
      {repeated("<table><tr><td>", kMaxTableNesting + 1), "tables lie more than 8 deep"},
      {repeated("<table><tr><td>", 3000), "tables lie more than 8 deep"},
      {repeated("<div>", kMaxNesting), nullptr},
      {repeated("<div>", kMaxNesting + 1), "parts lie more than 64 deep"},
      {repeated("<b>", 80000), "parts lie more than 64 deep"},
      {repeated("<img src=a.png>", kMaxPictures), nullptr},
      {repeated("<img src=a.png>", kMaxPictures + 1), "more than 1000 pictures"},
  };
  for (const auto& c : cases) {
    QString why = tooComplexToShow(c.text);
    // An empty answer means the text can be shown.
    if (!c.reason) EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    else EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << c.reason << ": " << why.toStdString();
  }
  // The guide itself has to stay within the limits, so an edit that nests too deep or adds too
  // many pictures fails here. An empty QString equals a null one, so either passes.
  QFile guide(QStringLiteral(RD_HELP_SOURCE));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
  EXPECT_EQ(tooComplexToShow(QString::fromUtf8(guide.readAll())), QString());
}

}  // namespace
