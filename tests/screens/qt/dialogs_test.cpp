// The program's dialogs on the Qt screen: each one shown, grabbed and looked at, its
// texts measured against their controls, and worked with the mouse and the keyboard.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "pixels.h"
#include "platform/gdi/gdi.h"
#include "screens/qt/colors.h"
#include "screens/qt/qtview.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "session.h"

namespace qttest {
namespace {

// Plays scripts of user actions against the running program: a test prepares a Session with
// settings, a catalogue entry or a fault, then hands run() its steps. Steps from act() work the
// widgets and look at them, while those from until() and opens() wait for a state, so each window
// is awaited before it is touched. Every script closes the player at its end, and what the session
// recorded, such as the code a dialog ended with, is checked after run() returns. Texts that do
// not fit are added as separate failures, so one look at a window reports them all.
void expectTextsFit(const std::string& name) {
  for (const auto& problem : textsThatDoNotFit(windowNamed(name))) ADD_FAILURE() << name << ": " << problem;
}

// Whether a stretch of 40 pixels of the picture's row shows somewhere, unchanged.
bool containsRow(const QImage& image, const rd::gdi::Dib& dib, int row) {
  std::vector<QRgb> wanted;
  // The stretch is taken around the middle column: a picture 200 pixels wide gives columns 80 to
  // 119. The picture must be at least 40 pixels wide for the columns to lie inside it.
  for (int x = dib.width / 2 - 20; x < dib.width / 2 + 20; ++x) {
    COLORREF c = dib.pixel(x, row);
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are taken
    // apart and put together again instead of copying the number.
    wanted.push_back(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
  }
  // Tries every place where the stretch fits. The bound on x keeps the last compared pixel inside
  // the image, and an image narrower than the stretch gives no tries and so false.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x + static_cast<int>(wanted.size()) <= image.width(); ++x) {
      // Counts the pixels that match from x on and stops at the first that differs. The masks drop
      // the alpha byte, which says nothing about the colour shown.
      size_t i = 0;
      while (i < wanted.size() && (image.pixel(x + static_cast<int>(i), y) & 0xFFFFFF) == (wanted[i] & 0xFFFFFF)) ++i;
      // The whole stretch matched, in order and without a gap; a scaled or recoloured picture
      // would break the run.
      if (i == wanted.size()) return true;
    }
  return false;
}

// The click goes to the Qt widget that takes the control's input, so it travels through Qt's event
// handling as a user's click does.
void click(const std::string& window, int id) { QTest::mouseClick(input(window, id), Qt::LeftButton); }

// The name is captured by value because the condition is run later, when the string the caller
// passed may be gone.
Step opens(const std::string& name) {
  return until([name] { return shows(name); }, name + " shows");
}

// The three seconds pass by setting the session's clock 3000 milliseconds ahead, so the test does
// not sit through them. The pictures are taken before that, while the splash is still up.
TEST(Splash, ShowsItsPictureAloneThenThePlayerAfterThreeSeconds) {
  Session session;
  session.setting("Splash", "YES");
  session.run({
      opens("splash"),
      act([] {
        HWND splash = windowNamed("splash");
        QImage picture = rd::qt::grabWindow(splash);
        savePicture(picture, "splash");
        // The player may have no widget yet or one that is not shown; both count as the splash
        // being alone, and the first half keeps a null widget from being used.
        EXPECT_FALSE(widget(windowNamed("player")) && widget(windowNamed("player"))->isVisible());
        EXPECT_TRUE(widget(splash)->windowFlags() & Qt::FramelessWindowHint);
        // A one-pixel black border (WS_BORDER) around the picture, which is centred.
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() / 2), QColor(Qt::black));
        // The picture's middle row shows unscaled, somewhere in the window's middle.
        const rd::gdi::Dib* dib = rd::gdi::bitmap(rd::user::staticBitmap(control("splash", IDC_SPLASH_PICTURE)));
        // ASSERT_TRUE returns from this lambda when there is no bitmap, which keeps the next line
        // from using a null pointer.
        ASSERT_TRUE(dib);
        EXPECT_TRUE(containsRow(picture, *dib, dib->height / 2));
      }),
      act([&] { session.clock().set(session.clock().now() + 3000); }),
      opens("player"),
      act([] { click("player", IDC_OFF); }),
  });
  // IDOK is the end by time; the Esc key gives IDCANCEL, so the code tells which of the two closed
  // the splash.
  EXPECT_TRUE(session.sawEvent("dialog end splash IDOK"));
}

// The clock is not moved here, so it is the key that has to bring the player up.
TEST(Splash, EscEndsItEarly) {
  Session session;
  session.setting("Splash", "YES");
  session.run({
      opens("splash"),
      act([] { QTest::keyClick(widget(windowNamed("splash")), Qt::Key_Escape); }),
      opens("player"),
      act([] { click("player", IDC_OFF); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end splash IDCANCEL"));
}

TEST(DiscInfo, OpensFromTheSystemMenuTakesTypingAndDropsItsGenreList) {
  Session session;
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  // Set by the step that looks at the dropped list and read by the later wait, both through a
  // reference; it lives in the test's body because it must outlast the single steps.
  int jazz = -1;
  session.run({
      opens("player"),
      act([] { QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player"))); }),
      until([] { return rd::qt::openMenu() != nullptr; }, "the system menu opens"),
      act([] {
        savePicture(rd::qt::openMenu()->grab().toImage(), "system-menu");
        EXPECT_TRUE(menuTexts().contains("&Set Artist and Album name")) << menuTexts().join('|').toStdString();
        // Entries are named with their ampersand, since the menu's texts keep the mnemonic mark.
        EXPECT_TRUE(chooseInMenu("&Set Artist and Album name"));
      }),
      opens("discinfo"),
      act([] {
        savePicture(rd::qt::grabWindow(windowNamed("discinfo")), "discinfo");
        expectTextsFit("discinfo");
        EXPECT_EQ(static_cast<QLineEdit*>(input("discinfo", IDC_ARTIST))->text(), "Miles Davis");
        // The OK button is the default one (BS_DEFPUSHBUTTON).
        EXPECT_TRUE(static_cast<QPushButton*>(input("discinfo", IDOK))->isDefault());
        // The icon at its real size, 32 by 32.
        for (HWND child : rd::user::view(windowNamed("discinfo"))->children) {
          const rd::user::Window* w = rd::user::view(child);
          // The kind of a static control is a number held in some bits of its style, so the other
          // bits are masked off before it is compared.
          if (w->className == WC_STATIC && (w->style & SS_TYPEMASK) == SS_ICON) {
            EXPECT_EQ(widget(child)->size(), QSize(32, 32));
          }
        }
        // The click lands in the middle of the field. The letters typed next are expected behind
        // the old text, which gives \"Miles DavisBill\".
        click("discinfo", IDC_ARTIST);
      }),
      act([] { QTest::keyClicks(input("discinfo", IDC_ARTIST), "Bill"); }),
      until([] { return static_cast<QLineEdit*>(input("discinfo", IDC_ARTIST))->text() == "Miles DavisBill"; },
            "the typed text shows after the old one"),
      act([] { click("discinfo", IDC_GENRE); }),
      until([] { return rd::qt::comboPopupOf(control("discinfo", IDC_GENRE)) != nullptr; }, "the genre list drops"),
      act([&] {
        HWND genre = control("discinfo", IDC_GENRE);
        // Asks the platform as well: the popup on the Qt side and the platform's idea of a dropped
        // list have to agree.
        EXPECT_TRUE(rd::user::comboDropped(genre));
        QImage picture = rd::qt::grabWindow(windowNamed("discinfo"));
        savePicture(picture, "discinfo-genres");
        // The list hangs below the closed box, as wide as it, and shows in the picture.
        QWidget* popup = rd::qt::comboPopupOf(genre);
        QWidget* box = input("discinfo", IDC_GENRE);
        QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        // QRect's bottom() is the last row inside, so the row below the box is one more. A box at
        // row 100 and 21 high has bottom() 120, and the list may start at 120, 121 or 122.
        EXPECT_NEAR(popup->geometry().top(), boxOnScreen.bottom() + 1, 1);
        EXPECT_EQ(popup->geometry().width(), boxOnScreen.width());
        // The list's geometry is in screen coordinates, and taking away the dialog's corner turns
        // it into a place in the picture. With the dialog at (100, 80), a list at (150, 200) is
        // looked for at (50, 120).
        QRect inPicture = popup->geometry().translated(-widget(windowNamed("discinfo"))->geometry().topLeft());
        // Both sides are brought to one format first, because images of different formats do not
        // compare equal even when they look the same.
        EXPECT_EQ(picture.copy(inPicture).convertToFormat(QImage::Format_RGB32),
                  popup->grab().toImage().convertToFormat(QImage::Format_RGB32));
        auto* combo = static_cast<QComboBox*>(input("discinfo", IDC_GENRE));
        EXPECT_EQ(combo->count(), 145);
        EXPECT_EQ(combo->currentText(), "Jazz");
        // Remembers where the catalogued genre stands, so that the wait after the click can ask
        // for the line below it.
        jazz = combo->currentIndex();
        QAbstractItemView* view = combo->view();
        // The neighbour of the current entry is chosen so that the selection has to change;
        // clicking the current one would prove nothing.
        QModelIndex next = view->model()->index(jazz + 1, 0);
        // Has to come before the click: the rectangle of a row scrolled out of sight lies outside
        // the viewport, and a click at its centre would miss.
        view->scrollTo(next);
        // The click goes to the viewport because visualRect() answers in the viewport's
        // coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(next).center());
      }),
      until([&] { return rd::user::selectedLine(control("discinfo", IDC_GENRE)) == jazz + 1; }, "the click picks the entry"),
      until([] { return !rd::qt::comboPopupOf(control("discinfo", IDC_GENRE)); }, "the list closes"),
      act([] { click("discinfo", IDCANCEL); }),
      opens("player"),
      act([] { click("player", IDC_OFF); }),
  });
  // The dialog is left by its Cancel button, after both the artist and the genre were changed.
  EXPECT_TRUE(session.sawEvent("dialog end discinfo IDCANCEL"));
}

TEST(DiscInfo, TheGenreFieldIsAWhiteFieldWhoseSelectionIsHighlightedWhileItHasTheFocus) {
  Session session;
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  // Expected colours come from the platform's system colours, through the conversion the Qt screen
  // has for them, and not from fixed numbers.
  const QColor window = rd::qt::toQColor(GetSysColor(COLOR_WINDOW));
  const QColor highlight = rd::qt::toQColor(GetSysColor(COLOR_HIGHLIGHT));
  // The field: inside the sunken edge, left of the button.
  auto field = [] {
    QWidget* box = input("discinfo", IDC_GENRE);
    // For a box 150 wide and 21 high this is 126 by 15 pixels starting at (3, 3), which leaves 21
    // columns on the right for the button and the edge.
    return QRect(3, 3, box->width() - 24, box->height() - 6);
  };
  session.run({
      opens("player"),
      act([] { QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player"))); }),
      until([] { return chooseInMenu("&Set Artist and Album name"); }, "the system menu offers CD Info"),
      opens("discinfo"),
      act([&] {
        // The unfocused picture means something only if the dialog opened with the focus
        // elsewhere, so that is made sure of first.
        ASSERT_NE(GetFocus(), control("discinfo", IDC_GENRE));
        QImage closed = grabControl(control("discinfo", IDC_GENRE));
        savePicture(closed, "genre-unfocused");
        QRect f = field();
        // The genre's text takes some of the pixels, so three quarters are asked for and not all.
        // In a field of 126 by 15, that is more than 1417 of 1890.
        EXPECT_GT(countColor(closed, f, window), f.width() * f.height() * 3 / 4);
        EXPECT_EQ(countColor(closed, f, highlight), 0);
        // The focus is moved through the platform, and the next step waits for Qt's focus to
        // follow before the second picture is taken.
        SetFocus(control("discinfo", IDC_GENRE));
      }),
      until([] { return QApplication::focusWidget() == input("discinfo", IDC_GENRE); }, "the genre box has the focus"),
      act([&] {
        QImage focused = grabControl(control("discinfo", IDC_GENRE));
        savePicture(focused, "genre-focused");
        QRect f = field();
        // Half is enough here, as the text covers part of the highlight: more than 945 pixels in
        // the field of 126 by 15.
        EXPECT_GT(countColor(focused, f, highlight), f.width() * f.height() / 2);
        click("discinfo", IDCANCEL);
      }),
      opens("player"),
      act([] { click("player", IDC_OFF); }),
  });
}

TEST(Settings, OpensFromTheTrayMenuAndItsColourReachesTheDisplay) {
  Session session;
  session.setting("Tray", "YES");
  session.catalogue("A", "B", "Rock");
  session.run({
      opens("player"),
      act([] {
        // What a click on the icon gives where a tray host runs (none runs offscreen).
        QSystemTrayIcon* icon = rd::qt::trayIconOf(windowNamed("player"), 1);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->toolTip(), "A by B");
        emit icon->activated(QSystemTrayIcon::Trigger);
      }),
      until([] { return rd::qt::openMenu() != nullptr; }, "the tray menu opens"),
      act([] {
        savePicture(rd::qt::openMenu()->grab().toImage(), "tray-menu");
        // The separator is listed as a dash, so this one comparison covers the entries, their
        // order and the line before Exit.
        EXPECT_EQ(menuTexts().join('|'), "&Restore...|&Settings...|&Set CD Info...|&Volume...|&About...|-|&Exit");
        // TPM_RIGHTALIGN: the menu's right edge is 20 pixels left of the screen's.
        EXPECT_EQ(rd::qt::openMenu()->geometry().right() + 1, GetSystemMetrics(SM_CXSCREEN) - 20);
        EXPECT_TRUE(chooseInMenu("&Settings..."));
      }),
      opens("settings"),
      act([] {
        savePicture(rd::qt::grabWindow(windowNamed("settings")), "settings");
        expectTextsFit("settings");
        // Blue is the colour at the start, so choosing pink is a real change and the check after
        // it can see blue go out.
        EXPECT_TRUE(static_cast<QRadioButton*>(input("settings", IDC_COLOR_BLUE))->isChecked());
        click("settings", IDC_COLOR_PINK);
      }),
      until([] { return static_cast<QRadioButton*>(input("settings", IDC_COLOR_PINK))->isChecked(); }, "Pink checks"),
      act([] {
        // The two buttons belong to one group: checking one has to clear the other on the Qt side
        // too.
        EXPECT_FALSE(static_cast<QRadioButton*>(input("settings", IDC_COLOR_BLUE))->isChecked());
        click("settings", IDC_STAY_ON_TOP);
      }),
      act([] { click("settings", IDOK); }),
      // After a tray command the player goes back to the tray; with no notification area
      // to show the icon (offscreen), it stays minimised in the task bar.
      until([] { return activeIs("player") && widget(windowNamed("player"))->isMinimized() && IsIconic(windowNamed("player")); },
            "the player is minimised"),
      act([] {
        QImage display = grabControl(control("player", IDC_DISPLAY));
        // Looks at the drawn display, since a checked radio button alone would not show that the
        // colour arrived there.
        EXPECT_GT(countColor(display, display.rect(), QColor(255, 0, 255), 64), 10);
        // Above by the manager's state on the same window: Qt's flag would make a new one.
        EXPECT_FALSE(widget(windowNamed("player"))->windowFlags() & Qt::WindowStaysOnTopHint);
        // The player is minimised by now, so the script ends it through the tray menu's Exit
        // instead of its own button.
        emit rd::qt::trayIconOf(windowNamed("player"), 1)->activated(QSystemTrayIcon::Trigger);
      }),
      until([] { return rd::qt::openMenu() != nullptr; }, "the tray menu opens again"),
      act([] { EXPECT_TRUE(chooseInMenu("&Exit")); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end settings IDOK"));
  // With Qt's flag left clear, the session's record is what shows that the stay-on-top setting was
  // carried out.
  EXPECT_TRUE(session.sawEvent("topmost yes"));
}

TEST(About, OpensFromItsButtonOverADisabledPlayerThatLooksTheSame) {
  Session session;
  QImage clearBefore;
  session.run({
      opens("player"),
      act([&] {
        // Taken while the player is still enabled, to be compared with the same button behind the
        // dialog.
        clearBefore = grabControl(control("player", IDC_CLEAR));
        click("player", IDC_INFO);
      }),
      opens("about"),
      act([&] {
        HWND about = windowNamed("about");
        savePicture(rd::qt::grabWindow(about), "about");
        expectTextsFit("about");
        // No close box and no system menu without WS_SYSMENU.
        EXPECT_FALSE(widget(about)->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(widget(about)->windowFlags() & Qt::WindowSystemMenuHint);
        QWidget* player = widget(windowNamed("player"));
        EXPECT_FALSE(player->isEnabled());
        // Qt's usual styles grey a disabled control. Equal pictures show that the disabled player
        // keeps its look.
        EXPECT_EQ(grabControl(control("player", IDC_CLEAR)), clearBefore);
        // A click on the disabled player does nothing.
        click("player", IDC_PLAY);
      }),
      act([] { click("about", IDOK); }),
      opens("player"),
      act([&] {
        // Checked after About has closed, so a click that was merely held back until the player
        // was enabled again would be noticed too.
        EXPECT_FALSE(session.sawEvent("mci play"));
        EXPECT_TRUE(widget(windowNamed("player"))->isEnabled());
        click("player", IDC_OFF);
      }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end about IDOK"));
}

// Play is pressed after Eject, and that is what brings up the error box.
TEST(MessageBox, ShowsLikeADialogAndItsButtonAnswers) {
  Session session;
  session.run({
      opens("player"),
      act([] { click("player", IDC_EJECT); }),
      act([] { click("player", IDC_PLAY); }),
      opens("msgbox"),
      act([] {
        HWND box = windowNamed("msgbox");
        savePicture(rd::qt::grabWindow(box), "msgbox");
        expectTextsFit("msgbox");
        EXPECT_EQ(widget(box)->windowTitle(), "Error");
        // Owned by no one: the player stays usable.
        EXPECT_TRUE(widget(windowNamed("player"))->isEnabled());
        click("msgbox", IDOK);
      }),
      opens("player"),
      act([] { click("player", IDC_OFF); }),
  });
  // The record carries the message itself, which the window's name and title do not.
  EXPECT_TRUE(session.sawEvent("msgbox \"Audio CD not detected !\""));
}

// Every window the program shows, one after the other: the splash, the player, About,
// CD Info, Settings and both of its message boxes, each picture saved, every text of
// every control within its control in the font drawn.
TEST(EveryWindow, ShowsItsTextsWhole) {
  Session session;
  session.setting("Splash", "YES");
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  // The script counts on this fault striking the first Eject and being gone at the second, which
  // opens the door. That is how both message boxes come up in one run.
  session.faults().setFault({"door-open", MCIERR_HARDWARE, true});
  // Window and picture have separate names because the message box is looked at twice, and one
  // name would make the second picture replace the first. The prefix keeps these pictures apart
  // from those of the other tests.
  auto look = [](const std::string& name, const std::string& picture) {
    return act([name, picture] {
      savePicture(rd::qt::grabWindow(windowNamed(name)), "every-" + picture);
      expectTextsFit(name);
    });
  };
  // Captures the name by value and looks the window up when the step runs, since the window does
  // not exist yet while the script is being put together.
  auto esc = [](const std::string& name) {
    return act([name] { QTest::keyClick(widget(windowNamed(name)), Qt::Key_Escape); });
  };
  session.run({
      opens("splash"),
      look("splash", "splash"),
      act([&] { session.clock().set(session.clock().now() + 3000); }),
      opens("player"),
      look("player", "player"),
      act([] { click("player", IDC_INFO); }),
      opens("about"),
      look("about", "about"),
      esc("about"),
      opens("player"),
      act([] { QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player"))); }),
      until([] { return chooseInMenu("&Set Artist and Album name"); }, "the system menu offers CD Info"),
      opens("discinfo"),
      look("discinfo", "discinfo"),
      esc("discinfo"),
      opens("player"),
      act([] { QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player"))); }),
      until([] { return chooseInMenu("View &options"); }, "the system menu offers the options"),
      opens("settings"),
      look("settings", "settings"),
      esc("settings"),
      opens("player"),
      act([] { click("player", IDC_EJECT); }),  // the door does not open: "Insert disk"
      opens("msgbox"),
      look("msgbox", "msgbox-insert-disk"),
      act([] { click("msgbox", IDOK); }),
      opens("player"),
      act([] { click("player", IDC_EJECT); }),
      until([&] { return session.drive().doorOpen(); }, "the door opens"),
      act([] { click("player", IDC_PLAY); }),
      opens("msgbox"),
      look("msgbox", "msgbox-error"),
      act([] { click("msgbox", IDOK); }),
      opens("player"),
      act([] { click("player", IDC_OFF); }),
  });
  // Both boxes go by the same window name, so their texts are what proves that two different
  // messages were shown.
  EXPECT_TRUE(session.sawEvent("msgbox \"No audio CD detected !\""));
  EXPECT_TRUE(session.sawEvent("msgbox \"Audio CD not detected !\""));
}

}  // namespace
}  // namespace qttest
