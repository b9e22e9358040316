// Text in code page 1252 at the Qt screen's boundary: every byte shows as its character
// and comes back as the same byte, a character without a byte becomes '?', and what the
// user types into CD Info reaches the catalogue file as those bytes and shows as typed.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QSystemTrayIcon>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/environment.h"
#include "screens/qt/ansi.h"
#include "screens/qt/qtview.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "session.h"

namespace qttest {
namespace {

TEST(Ansi, EveryByteComesBackFromItsCharacter) {
  for (int b = 1; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    QString shown = rd::qt::fromAnsi(byte);
    ASSERT_EQ(shown.size(), 1) << b;
    EXPECT_EQ(rd::qt::toAnsi(shown), byte) << b;
  }
}

TEST(Ansi, TheUpperBytesAreWindowsCharactersAndOthersBecomeAQuestionMark) {
  struct Case {
    char32_t unicode;
    char byte;
  };
  const Case cases[] = {
      {U'é', '\xE9'}, {U'€', '\x80'}, {U'“', '\x93'}, {U'”', '\x94'}, {U'–', '\x96'}, {U'—', '\x97'},
      {U'™', '\x99'}, {U'Ÿ', '\x9F'}, {U'ÿ', '\xFF'}, {U'\u00A0', '\xA0'},
      // Not in the code page: no look-alike (ő is not o, the C1 control 0x80 is not €).
      {U'ő', '?'}, {U'Ж', '?'}, {U'\u2192', '?'}, {U'\u0080', '?'}, {U'\U0001F3B5', '?'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rd::qt::toAnsi(c.unicode), c.byte) << static_cast<unsigned>(c.unicode);
    if (c.byte != '?') {
      EXPECT_EQ(rd::qt::fromAnsi(std::string(1, c.byte)).toUcs4().front(), c.unicode);
    }
  }
  EXPECT_EQ(rd::qt::toAnsi(QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x8E\xB5!")), "Caf\xE9 ?!");
}

// What a keyboard gives for one typed character (any character, where QTest's own
// typing knows Latin-1 only).
void type(QWidget* target, const QString& text) {
  for (char32_t c : text.toUcs4()) {
    QString one = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, c == U'x' ? Qt::Key_X : Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(target, &press);
  }
}

std::string catalogueFile() {
  std::ifstream in(rd::environment().windowsDir + "/cdplayer.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Ansi, TypedIntoCdInfoTheCharactersReachTheCatalogueAsTheirBytes) {
  Session session;
  session.setting("Tray", "YES");
  session.catalogue("Caf\xE9", "", "Jazz");
  const QString typed = QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x93\xC5\x91\xD0\x96x");  // é€“–őЖx
  const QString shownBack = QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x93??x");
  session.run({
      until([] { return shows("player"); }, "the player shows"),
      act([] {
        EXPECT_EQ(widget(windowNamed("player"))->windowTitle(), QString::fromUtf8("Caf\xC3\xA9 by "));
        QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player")));
      }),
      until([] { return chooseInMenu("&Set Artist and Album name"); }, "the system menu offers CD Info"),
      until([] { return shows("discinfo"); }, "CD Info shows"),
      act([] { QTest::mouseClick(input("discinfo", IDC_ARTIST), Qt::LeftButton); }),
      until([] { return GetFocus() == control("discinfo", IDC_ARTIST); }, "the artist takes the focus"),
      act([&] { type(input("discinfo", IDC_ARTIST), typed); }),
      until([&] { return static_cast<QLineEdit*>(input("discinfo", IDC_ARTIST))->text() == shownBack; },
            "the edit shows what was typed, ? for what has no byte"),
      act([] { QTest::mouseClick(input("discinfo", IDOK), Qt::LeftButton); }),
      until([] { return shows("player"); }, "the player is back"),
      act([&] {
        std::string file = catalogueFile();
        EXPECT_NE(file.find("artist=\xE9\x80\x93\x96??x\r\n"), std::string::npos) << file;
        EXPECT_NE(file.find("title=Caf\xE9\r\n"), std::string::npos) << file;
        QString caption = QString::fromUtf8("Caf\xC3\xA9 by ") + shownBack;
        EXPECT_EQ(widget(windowNamed("player"))->windowTitle(), caption);
        QSystemTrayIcon* icon = rd::qt::trayIconOf(windowNamed("player"), 1);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->toolTip(), caption);
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
}

}  // namespace
}  // namespace qttest
