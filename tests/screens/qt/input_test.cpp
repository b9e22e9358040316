// What the user does on the Qt screen reaches the platform as the same reports the
// headless screen gives: keys, typed characters, clicks and double clicks on the track
// list, the close box, the minimise box and the taskbar (a modal group minimised
// together), and the system menu's keys.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "screens/qt/qtview.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "session.h"

namespace qttest {
namespace {

// Sends keys, clicks and window requests to the Qt widgets and then asks the platform, through
// calls such as GetFocus, IsIconic and selectedLine, whether it took them as the user meant. Each
// script waits for the player first and for the effect of an input before it sends one that builds
// on it. Widgets and handles are looked up anew inside the steps, since dialogs come and go while
// a script runs. Each script also closes the player, and several then check the session's record
// of how a dialog ended.
Step playerShows() {
  return until([] { return shows("player"); }, "the player shows");
}

// Reads the text of the Qt widget and not the platform's, so a change that did not reach the
// screen is noticed.
QString displayText() { return static_cast<QLineEdit*>(input("player", IDC_DISPLAY))->text(); }

bool checked(int id) { return static_cast<QRadioButton*>(input("player", id))->isChecked(); }

// Has the platform's focus, and the Qt focus in its window.
bool focused(int id) {
  HWND h = control("player", id);
  QWidget* w = rd::qt::inputWidgetOf(h);
  // Asks the widget's window for its focus widget, which holds even while that window is not the
  // active one. A control without an input widget counts as not focused.
  return GetFocus() == h && w && w->window()->focusWidget() == w;
}

// Keys go where Qt has the focus, as a keyboard's would, and to the player's window if no widget
// has it.
void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget(windowNamed("player"));
  QTest::keyClick(target, static_cast<Qt::Key>(qtKey), mods);
}

// Each Tab is sent only after the focus has arrived, because key() aims at the widget that has it.
// Shift+Tab is sent as Backtab with Shift, the form in which Qt delivers it.
TEST(Keyboard, TabMovesThePlatformFocusAndQtsFollows) {
  Session session;
  session.run({
      playerShows(),
      until([] { return focused(IDC_TRACKLIST); }, "the track list has the focus"),
      act([] { key(Qt::Key_Tab); }),
      until([] { return focused(IDC_DISPLAY); }, "Tab: the display"),
      act([] { key(Qt::Key_Tab); }),
      until([] { return focused(IDC_PLAY); }, "Tab: the play button"),
      act([] { key(Qt::Key_Backtab, Qt::ShiftModifier); }),
      until([] { return focused(IDC_DISPLAY); }, "Shift+Tab: back to the display"),
      act([] { key(Qt::Key_Escape); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end player IDCANCEL"));
}

// The display is clicked first to take the focus. Its return to the track list is the sign that
// the program has dealt with the character, so the texts are read after that.
TEST(Keyboard, ATypedCharacterReachesTheDisplayWhichUndoesIt) {
  Session session;
  session.catalogue("A", "B", "Rock");
  session.run({
      playerShows(),
      act([] { QTest::mouseClick(input("player", IDC_DISPLAY), Qt::LeftButton); }),
      until([] { return GetFocus() == control("player", IDC_DISPLAY); }, "a click gives the display the focus"),
      act([] { QTest::keyClick(input("player", IDC_DISPLAY), Qt::Key_X); }),
      until([] { return focused(IDC_TRACKLIST); }, "the program puts the focus back on the list"),
      act([] {
        EXPECT_EQ(displayText(), "Rock");
        char text[32] = "";
        // The platform's text is compared as well: the typed letter must be gone from both sides,
        // not just hidden on one.
        GetWindowTextA(control("player", IDC_DISPLAY), text, sizeof text);
        EXPECT_STREQ(text, "Rock");
        key(Qt::Key_Return);
      }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end player IDOK"));
}

TEST(Keyboard, AltAndAMnemonicClicksTheControl) {
  Session session;
  session.run({
      playerShows(),
      act([] {
        // Normal is the mode at the start, so the waits below can ask for the old button to go out
        // as well as for the new one to light.
        EXPECT_TRUE(checked(IDC_MODE_NORMAL));
        key(Qt::Key_P, Qt::AltModifier);
      }),
      until([] { return checked(IDC_MODE_PROGRAM) && !checked(IDC_MODE_NORMAL); }, "Alt+P: Program"),
      act([] { key(Qt::Key_S, Qt::AltModifier); }),
      until([] { return checked(IDC_MODE_SINGLE) && !checked(IDC_MODE_PROGRAM); }, "Alt+S: Single"),
      act([] { key(Qt::Key_O, Qt::AltModifier); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end player IDOK"));
}

// The key is given as the character itself. The later Esc goes to whatever has the focus by then,
// which is in the About box, and ends it with IDCANCEL.
TEST(Keyboard, AltAndACharacterThatIsNoLetterClicksTheControl) {
  Session session;
  session.run({
      playerShows(),
      act([] { QTest::keyClick(QApplication::focusWidget(), '?', Qt::AltModifier); }),
      until([] { return shows("about"); }, "Alt+? presses the ? button, which opens About"),
      act([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }),
      playerShows(),
      act([] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end about IDCANCEL"));
}

// The genre box's keys reach the platform whether its list is dropped or not; the list
// drops, highlights and closes as the platform's does.
TEST(Keyboard, TheGenreBoxTakesTheKeysOfADropDownList) {
  Session session;
  session.catalogue("A", "B", "Jazz");
  // The genre's line before any key is pressed: Down is measured against it, and Esc has to bring
  // it back.
  int jazz = -1;
  // Looks the control up on every call, because the dialog does not exist yet when the script is
  // put together.
  auto genre = [] { return control("discinfo", IDC_GENRE); };
  auto dropped = [genre] { return rd::qt::comboPopupOf(genre()); };
  auto highlighted = [dropped](int line) {
    // Gives false while the list is closed, so that a wait can call it at any time without using a
    // null popup.
    auto* view = dropped() ? dropped()->findChild<QAbstractItemView*>() : nullptr;
    return view && view->currentIndex().row() == line;
  };
  session.run({
      playerShows(),
      act([] { key(Qt::Key_Space, Qt::AltModifier); }),
      until([] { return rd::qt::openMenu() != nullptr; }, "the system menu opens"),
      act([] { EXPECT_TRUE(chooseInMenu("&Set Artist and Album name")); }),
      until([] { return shows("discinfo"); }, "CD Info opens"),
      act([] { key(Qt::Key_Tab); }),
      act([] { key(Qt::Key_Tab); }),
      until([genre] { return GetFocus() == genre(); }, "Tab, Tab: the genre box"),
      act([&] {
        // Must be read before F4 and Down, which change the state it is compared with.
        jazz = rd::user::selectedLine(genre());
        key(Qt::Key_F4);
      }),
      until([dropped] { return dropped() != nullptr; }, "F4 drops the list"),
      act([dropped] { QTest::keyClick(dropped(), Qt::Key_Down); }),
      until([&] { return rd::user::selectedLine(genre()) == jazz + 1 && highlighted(jazz + 1); },
            "Down moves the selection, and the list highlights it"),
      act([dropped] {
        savePicture(rd::qt::grabWindow(windowNamed("discinfo")), "discinfo-genre-keys");
        // A real keyboard's key is checked for shortcuts first, in the list itself: Qt's
        // list would close on it before the platform heard of the key.
        for (int k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F4}) {
          // Fetched again for each key: if the check of the one before closed the list, this is
          // null and the test says so instead of using a dead widget.
          QWidget* list = dropped();
          ASSERT_NE(list, nullptr) << "the list closed on the shortcut check of a key";
          // Just the shortcut check is sent, without a key press after it. The platform has
          // therefore been told of no key, and the list has no reason to close.
          QKeyEvent check(QEvent::ShortcutOverride, k, Qt::NoModifier);
          // sendEvent() delivers before it returns, so the effect of the check can be seen right
          // after it.
          QApplication::sendEvent(list->findChild<QAbstractItemView*>(), &check);
        }
        // The loop looks before each key, so the last one, F4, needs a look of its own.
        ASSERT_NE(dropped(), nullptr) << "the list closed on the shortcut check of a key";
        QTest::keyClick(dropped(), Qt::Key_Escape);
      }),
      until([&] { return !dropped() && rd::user::selectedLine(genre()) == jazz; },
            "Esc closes the list and puts back the genre"),
      act([] {
        // Esc was meant for the list alone; the dialog around it must still be there and active.
        EXPECT_TRUE(activeIs("discinfo"));
        key(Qt::Key_Down, Qt::AltModifier);
      }),
      until([dropped] { return dropped() != nullptr; }, "Alt+Down drops the list"),
      act([dropped] { QTest::keyClick(dropped(), Qt::Key_End); }),
      until([&] { return highlighted(144); }, "End: the last genre"),
      act([dropped] { QTest::keyClick(dropped(), Qt::Key_Return); }),
      until([&] { return !dropped(); }, "Enter takes it"),
      act([genre] {
        EXPECT_TRUE(activeIs("discinfo"));
        // Lines count from 0, so 144 is the last of the 145 genres. Enter keeps the choice,
        // whereas Esc put the old one back.
        EXPECT_EQ(rd::user::selectedLine(genre()), 144);
        key(Qt::Key_Escape);
      }),
      playerShows(),
      act([] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
  // Enter was taken by the open list and did not press the dialog's default button. The dialog
  // ends by the Esc sent afterwards.
  EXPECT_TRUE(session.sawEvent("dialog end discinfo IDCANCEL"));
}

TEST(Mouse, ADoubleClickOnALineIsReportedOnceAndASingleClickAlone) {
  Session session;
  session.run({
      playerShows(),
      act([] { QTest::mouseClick(input("player", IDC_MODE_PROGRAM), Qt::LeftButton); }),
      until([] { return checked(IDC_MODE_PROGRAM); }, "Program mode"),
      act([] {
        auto* list = static_cast<QAbstractScrollArea*>(input("player", IDC_TRACKLIST));
        // The scroll bar counts lines from 0, so the value 2 puts Track 3 at the top, where the
        // point (10, 4) hits it.
        list->verticalScrollBar()->setValue(2);  // the user scrolls to Track 3
        // As Qt delivers a double click: press, release, double-click press, release.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
        // The first press and release have already selected the line. Should the platform get two
        // double clicks from the whole sequence, the display would read \"3 3\" and not \"3\".
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
      }),
      until([] { return displayText() == "3"; }, "the double click programs track 3 once"),
      act([] {
        // QTest's own double click is the second half alone.
        auto* list = static_cast<QAbstractScrollArea*>(input("player", IDC_TRACKLIST));
        // Value 6 brings Track 7 to the top, another track than before, so its number added to the
        // display can come from this double click alone.
        list->verticalScrollBar()->setValue(6);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
      }),
      until([] { return displayText() == "3 7"; }, "track 7 follows"),
      act([] {
        auto* list = static_cast<QAbstractScrollArea*>(input("player", IDC_TRACKLIST));
        list->verticalScrollBar()->setValue(5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
      }),
      until([] { return rd::user::selectedLine(control("player", IDC_TRACKLIST)) == 5; }, "the click selects Track 6"),
      act([] {
        // The selection has moved, but the program list is as it was: a single click must not add
        // a track.
        EXPECT_EQ(displayText(), "3 7");
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
}

TEST(Window, TheCloseBoxEndsThePlayerThroughThePlatform) {
  Session session;
  session.run({
      playerShows(),
      act([] {
        QWidget* player = widget(windowNamed("player"));
        EXPECT_TRUE(player->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(player->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(player->windowFlags() & Qt::WindowMaximizeButtonHint);
        // close() sends the widget a close event, as the window's close box does. The platform
        // turns it into the same end that Esc gives, IDCANCEL.
        player->close();
      }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end player IDCANCEL"));
}

TEST(Window, MinimiseAndRestoreAskThePlatformAndAModalGroupGoesTogether) {
  Session session;
  // This is Qt's state of the window; IsIconic() below is the platform's. The test needs both,
  // since they differ on purpose while a dialog is open.
  auto minimized = [](const char* name) { return widget(windowNamed(name))->isMinimized(); };
  session.run({
      playerShows(),
      act([] { widget(windowNamed("player"))->showMinimized(); }),
      until([] { return IsIconic(windowNamed("player")); }, "the platform minimises the player"),
      act([] { widget(windowNamed("player"))->showNormal(); }),
      until([] { return !IsIconic(windowNamed("player")) && shows("player"); }, "the taskbar restores it"),
      act([] { QTest::mouseClick(input("player", IDC_INFO), Qt::LeftButton); }),
      until([] { return shows("about"); }, "the About box opens"),
      // The player is disabled behind it and refuses its minimise box: the manager's
      // minimising takes both windows, which the platform keeps as they were.
      act([] { widget(windowNamed("player"))->showMinimized(); }),
      until([&] { return minimized("player") && minimized("about"); }, "the About box goes with the player"),
      act([] {
        // The platform did not minimise either window, although both are out of sight on the Qt
        // side.
        EXPECT_FALSE(IsIconic(windowNamed("player")));
        EXPECT_FALSE(IsIconic(windowNamed("about")));
        // Restoring the dialog is enough to bring back the player behind it, which is not asked
        // for by itself.
        widget(windowNamed("about"))->showNormal();
      }),
      until([&] { return !minimized("player") && !minimized("about"); }, "both come back with the About box"),
      until([] { return QApplication::activeWindow() == widget(windowNamed("about")); }, "the About box is active"),
      act([] { key(Qt::Key_Escape); }),
      playerShows(),
      act([] {
        // The About window has to be destroyed by now and not merely hidden.
        EXPECT_FALSE(IsWindow(windowNamed("about")));
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end about IDCANCEL"));
}

TEST(Window, AltSpaceOpensTheSystemMenuAndEscClosesIt) {
  Session session;
  session.run({
      playerShows(),
      act([] { key(Qt::Key_Space, Qt::AltModifier); }),
      until([] { return rd::qt::openMenu() != nullptr; }, "the system menu opens"),
      act([] {
        auto top = rd::user::activeModal();
        // An open menu runs as a modal entry of its own on top of the player, marked by its menu
        // member.
        EXPECT_TRUE(top && top->menu);
        // The key is sent to the menu's widget directly, as the menu and not the player has to
        // handle it.
        QTest::keyClick(rd::qt::openMenu(), Qt::Key_Escape);
      }),
      until([] { return shows("player"); }, "the menu loop ends without a choice"),
      act([] {
        EXPECT_EQ(rd::qt::openMenu(), nullptr);
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
  // Esc must leave the menu without running a command, and About, which the program can open,
  // stands for one.
  EXPECT_FALSE(session.sawEvent("dialog open about"));
}

}  // namespace
}  // namespace qttest
