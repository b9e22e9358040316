/*
 * Checks that classifyLink lets a help document lead only to places within itself or to web pages,
 * and refuses the rest. It takes the link and the address of the open document, and gives an
 * action with an anchor that stays empty unless the link jumps to a named place.
 */
#include "links.h"

#include <gtest/gtest.h>

namespace {

using rd::helpviewer::classifyLink;
using rd::helpviewer::LinkAction;

TEST(HelpLinks, OnlyJumpsAndWebPagesAreFollowed) {
  const QUrl document = QUrl::fromLocalFile(QStringLiteral("/opt/rondisk/rondisk.hlp"));
  struct Case {
    const char* link;
    LinkAction action;
    const char* anchor;
  } cases[] = {
      {"#modes", LinkAction::Anchor, "modes"},
      {"#play%20modes", LinkAction::Anchor, "play modes"},
      {"file:///opt/rondisk/rondisk.hlp#tray", LinkAction::Anchor, "tray"},
      {"file:///opt/rondisk/rondisk.hlp", LinkAction::Anchor, ""},
      {"https://rondisk.example.org/", LinkAction::Web, ""},
      {"HTTP://example.org/page", LinkAction::Web, ""},
      {"http:///nohost", LinkAction::Refused, ""},
      {"file:///opt/rondisk/other.hlp#tray", LinkAction::Refused, ""},
      {"file:///usr/bin/xterm", LinkAction::Refused, ""},
      {"other.hlp", LinkAction::Refused, ""},
      {"../../etc/passwd", LinkAction::Refused, ""},
      {"javascript:alert(1)", LinkAction::Refused, ""},
      {"mailto:someone@example.org", LinkAction::Refused, ""},
      {"ftp://example.org/file", LinkAction::Refused, ""},
      {"", LinkAction::Refused, ""},
  };
  for (const auto& c : cases) {
    // The anchor comes back decoded: "#play%20modes" gives "play modes". A file link jumps only
    // when it names the open document, so other.hlp is refused even in the same folder, with or
    // without a fragment.
    auto target = classifyLink(QUrl(QString::fromLatin1(c.link)), document);
    EXPECT_EQ(target.action, c.action) << c.link;
    EXPECT_EQ(target.anchor.toStdString(), c.anchor) << c.link;
  }
}

// With an empty document address a file link has nothing to match, while a bare fragment needs no
// match.
TEST(HelpLinks, WithoutADocumentAddressOnlyFragmentsJump) {
  EXPECT_EQ(classifyLink(QUrl(QStringLiteral("#tray")), QUrl()).action, LinkAction::Anchor);
  EXPECT_EQ(classifyLink(QUrl(QStringLiteral("file:///x.hlp")), QUrl()).action, LinkAction::Refused);
}

}  // namespace
