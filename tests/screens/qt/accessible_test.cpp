// What assistive technology reads through Qt's accessibility: the player and CD Info as
// dialogs whose controls have the roles and names Windows' accessibility gives them, the
// state of the window layer (checked, focused, disabled, the selected line), a list's
// lines and a combo box's entries, and the Qt focus (which Qt announces) on the control
// the platform focused. The announcements themselves need an active bridge: wm_test.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <vector>

#include "platform/user/input.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "scenario/scripted.h"
#include "screens/qt/qtview.h"
#include "session.h"
#include "start/accessiblenames.h"

namespace qttest {
namespace {

// Drives the program through scripted steps and compares what QAccessible answers for its windows
// and controls with written tables and with the window layer's own state. Each test makes a
// Session and hands run() a list in which an until step waits for a condition and an act step
// checks, then often sends the click or key that leads to the next condition. A check therefore
// belongs in an act behind the until that establishes its state. Interfaces are looked up again in
// each step and not carried over, and each script finishes by clicking Off in the player.
struct Expected {
  QAccessible::Role role;
  QString name;
  QString value;
};

// Qt keeps the interface it hands out and gives the same one again for the same object. Callers
// therefore compare these pointers directly and must not delete them.
QAccessibleInterface* dialogOf(const std::string& name) { return QAccessible::queryAccessibleInterface(widget(windowNamed(name))); }

// The dialog's children, each checked against the table in template order.
void expectChildren(const std::string& dialog, const std::vector<Expected>& table) {
  QAccessibleInterface* d = dialogOf(dialog);
  // An ASSERT leaves only this helper. The step that called it goes on with its next line, so code
  // after expectChildren cannot rely on the table having matched.
  ASSERT_TRUE(d);
  EXPECT_EQ(d->role(), QAccessible::Dialog);
  // The sizes must agree before the loop starts, because the child's index is also used to index
  // the table.
  ASSERT_EQ(d->childCount(), static_cast<int>(table.size())) << dialog;
  for (int i = 0; i < d->childCount(); ++i) {
    QAccessibleInterface* c = d->child(i);
    ASSERT_TRUE(c) << dialog << " child " << i;
    const Expected& e = table[static_cast<size_t>(i)];
    EXPECT_EQ(c->role(), e.role) << dialog << " child " << i << " " << c->text(QAccessible::Name).toStdString();
    EXPECT_EQ(c->text(QAccessible::Name), e.name) << dialog << " child " << i;
    EXPECT_EQ(c->text(QAccessible::Value), e.value) << dialog << " child " << i;
    // The tree is checked in both directions: the child names the dialog as its parent, and the
    // dialog finds the child at the index it was fetched from. A screen reader walks both ways.
    EXPECT_EQ(c->parent(), d) << dialog << " child " << i;
    EXPECT_EQ(d->indexOfChild(c), i);
  }
}

// Goes through the Qt widget that input() gives. control() is the counterpart in the window layer,
// whose result is compared with GetFocus(), so a test can hold the two sides against each other.
QAccessibleInterface* controlOf(const std::string& window, int id) {
  return QAccessible::queryAccessibleInterface(input(window, id));
}

// The interface of the Qt focus widget: what Qt announces as focused (QAccessible::Focus).
QAccessibleInterface* announcedFocus() {
  // focusWidget() is null when no widget of the application has the focus. The null is passed on,
  // so a comparison with an expected control fails instead of crashing.
  QWidget* focus = QApplication::focusWidget();
  return focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
}

// The names the process start gives, for as long as a test runs.
struct GivenNames {
  GivenNames() { rd::qt::setAccessibleNames(rd::start::accessibleNames()); }
  // The names are set for the whole process, not for one window. Setting an empty collection here
  // keeps them from reaching the tests that run later.
  ~GivenNames() { rd::qt::setAccessibleNames({}); }
};

TEST(Accessibility, ThePlayersControlsReadAsOnWindowsWithTheStateOfTheWindowLayer) {
  Session session;
  // Declared after the session, so it is destroyed first and the names are withdrawn while the
  // session still exists.
  GivenNames names;
  // The arguments are title, artist and genre. The caption checked below joins the first two as
  // "Blue Train by John Coltrane", and the genre is the value of the display.
  session.catalogue("Blue Train", "John Coltrane", "Jazz");
  session.run({
      until([] { return shows("player"); }, "the player shows"),
      until([] { return GetFocus() == control("player", IDC_TRACKLIST); }, "the track list has the focus"),
      act([] {
        EXPECT_EQ(dialogOf("player")->text(QAccessible::Name), "Blue Train by John Coltrane");
        EXPECT_TRUE(dialogOf("player")->state().active);
        // The picture and letter buttons read as what they do, the others as their texts.
        expectChildren("player", {
                                     {QAccessible::List, "Tracks", ""},
                                     {QAccessible::EditableText, "Display", "Jazz"},
                                     {QAccessible::Button, "Play", ""},
                                     {QAccessible::Button, "Stop", ""},
                                     {QAccessible::Button, "Previous track", ""},
                                     {QAccessible::Button, "Next track", ""},
                                     {QAccessible::Button, "Clear the program", ""},
                                     {QAccessible::Button, "About Rondisk", ""},
                                     {QAccessible::Button, "Off", ""},
                                     {QAccessible::RadioButton, "Normal", ""},
                                     {QAccessible::RadioButton, "Single", ""},
                                     {QAccessible::RadioButton, "Program", ""},
                                     {QAccessible::CheckBox, "Repeat", ""},
                                     {QAccessible::Button, "Load the disc again", ""},
                                     {QAccessible::Button, "Eject", ""},
                                     {QAccessible::Button, "Volume", ""},
                                 });
        // What each does, and the key that does it.
        struct Said {
          // An empty description or key is an expectation too: the control must report none. Off,
          // for example, has the key Alt+O but no description, since its name already tells what
          // it does.
          int id;
          const char* description;
          const char* key;
        };
        for (const Said& s : {Said{IDC_PLAY, "Plays the current track, or the program", ""},
                              Said{IDC_EJECT, "Opens the drive door, or closes it", "Alt+E"},
                              Said{IDC_INFO, "Shows the program's version and its help", "Alt+?"},
                              Said{IDC_OFF, "", "Alt+O"}, Said{IDC_MODE_SINGLE, "", "Alt+S"},
                              Said{IDC_TRACKLIST, "The disc's tracks: a double click adds one to the program", ""}}) {
          QAccessibleInterface* c = controlOf("player", s.id);
          EXPECT_EQ(c->text(QAccessible::Description).toStdString(), s.description) << s.id;
          EXPECT_EQ(c->text(QAccessible::Accelerator).toStdString(), s.key) << s.id;
          // Not every control need offer an action, so the key bindings are compared only where
          // there is one. The plain accelerator above is checked for all the rows.
          if (c->actionInterface() && !c->actionInterface()->actionNames().isEmpty()) {
            // Joining turns a list without bindings into an empty string, which then matches the
            // empty key in the table. The binding and the accelerator must agree.
            EXPECT_EQ(c->actionInterface()->keyBindingsForAction(c->actionInterface()->actionNames().front()).join(""),
                      QString::fromLatin1(s.key))
                << s.id;
          }
        }
        // Fixes the state before playback, so that the later wait for pressed shows a real change
        // after the click on Play.
        EXPECT_FALSE(controlOf("player", IDC_PLAY)->state().pressed) << "nothing plays";
        QAccessibleInterface* list = controlOf("player", IDC_TRACKLIST);
        EXPECT_TRUE(list->state().focused);
        EXPECT_EQ(dialogOf("player")->focusChild(), list);
        // The lines below are fetched by index up to 11, so the count has to be certain first.
        // Children count from 0: child 0 is "Track 1" and child 11 is "Track 12".
        ASSERT_EQ(list->childCount(), 12);
        EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);
        EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Track 1");
        EXPECT_EQ(list->child(11)->text(QAccessible::Name), "Track 12");
        EXPECT_TRUE(list->child(0)->state().selected);
        EXPECT_FALSE(list->child(1)->state().selected);
        EXPECT_EQ(list->indexOfChild(list->child(11)), 11);
        EXPECT_TRUE(controlOf("player", IDC_MODE_NORMAL)->state().checked);
        EXPECT_FALSE(controlOf("player", IDC_MODE_PROGRAM)->state().checked);
        EXPECT_FALSE(controlOf("player", IDC_REPEAT)->state().checked);
        EXPECT_TRUE(controlOf("player", IDC_DISPLAY)->textInterface());
        // The end offset is exclusive: 0 to 4 covers the four letters of "Jazz".
        EXPECT_EQ(controlOf("player", IDC_DISPLAY)->textInterface()->text(0, 4), "Jazz");
        EXPECT_EQ(announcedFocus(), list);
        // The click stands last in its step, and the next until waits for its effect. Checks of
        // the new state go after that wait.
        QTest::mouseClick(input("player", IDC_REPEAT), Qt::LeftButton);
      }),
      until([] { return controlOf("player", IDC_REPEAT)->state().checked; }, "Repeat checks"),
      act([] {
        // The click checked the box and also moved the focus. The control's own state and the Qt
        // focus must both show it, and the list must have lost it.
        EXPECT_TRUE(controlOf("player", IDC_REPEAT)->state().focused);
        EXPECT_EQ(announcedFocus(), controlOf("player", IDC_REPEAT));
        QAccessibleInterface* list = controlOf("player", IDC_TRACKLIST);
        EXPECT_FALSE(list->state().focused);
        EXPECT_FALSE(list->child(0)->state().focused);
        // The line is counted from 0, so 3 is "Track 4", the child(3) that the next steps look at.
        scripted::clickLine(control("player", IDC_TRACKLIST), 3, false);
      }),
      until([] { return controlOf("player", IDC_TRACKLIST)->child(3)->state().selected; }, "line 4 is selected"),
      act([] {
        QAccessibleInterface* list = controlOf("player", IDC_TRACKLIST);
        EXPECT_FALSE(list->child(0)->state().selected);
        EXPECT_TRUE(list->child(3)->state().focused);
        // The About box disables the player; its controls keep their own state.
        QTest::mouseClick(input("player", IDC_INFO), Qt::LeftButton);
      }),
      until([] { return shows("about"); }, "the About box opens"),
      act([] {
        EXPECT_TRUE(dialogOf("player")->state().disabled);
        EXPECT_FALSE(dialogOf("player")->state().active);
        EXPECT_FALSE(controlOf("player", IDC_PLAY)->state().disabled);
        EXPECT_TRUE(dialogOf("about")->state().active);
        EXPECT_EQ(dialogOf("about")->text(QAccessible::Name), "About Rondisk");
        expectChildren("about", {
                                    {QAccessible::Button, "OK", ""},
                                    {QAccessible::Button, "Help", ""},
                                    {QAccessible::Graphic, "", ""},
                                    {QAccessible::StaticText, "Rondisk 3.0 - by the Rondisk team", ""},
                                    {QAccessible::StaticText, "rondisk@example.org", ""},
                                    {QAccessible::Graphic, "", ""},
                                    {QAccessible::StaticText, "https://rondisk.example.org/", ""},
                                });
        EXPECT_TRUE(controlOf("about", IDOK)->state().defaultButton);
        QTest::mouseClick(input("about", IDOK), Qt::LeftButton);
      }),
      until([] { return shows("player"); }, "back to the player"),
      act([] { QTest::mouseClick(input("player", IDC_PLAY), Qt::LeftButton); }),
      until([] { return controlOf("player", IDC_PLAY)->state().pressed; }, "Play reads as pressed while the disc plays"),
      act([] { QTest::mouseClick(input("player", IDC_STOP), Qt::LeftButton); }),
      until([] { return !controlOf("player", IDC_PLAY)->state().pressed; }, "and not once it stops"),
      act([] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
}

// The colour radios are the children of the group box that frames them, as Windows'
// accessibility has them; the dialog's own children are the rest.
TEST(Accessibility, SettingsColourRadiosBelongToTheirGroupBox) {
  Session session;
  session.run({
      until([] { return shows("player"); }, "the player shows"),
      act([] { PostMessageA(windowNamed("player"), WM_SYSCOMMAND, IDM_OPTIONS, 0); }),
      until([] { return shows("settings"); }, "Settings shows"),
      act([] {
        QAccessibleInterface* d = dialogOf("settings");
        // The count leaves out the four colour radios. Were they listed here as well as under the
        // group, a reader would meet them twice.
        ASSERT_EQ(d->childCount(), 9);
        QAccessibleInterface* group = nullptr;
        // The group is found by its role, so the test does not depend on its place among the
        // dialog's children.
        for (int i = 0; i < d->childCount(); ++i)
          if (d->child(i)->role() == QAccessible::Grouping) group = d->child(i);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->text(QAccessible::Name), "LCDColor");
        EXPECT_EQ(group->parent(), d);
        const char* const colours[] = {"Yellow", "Blue", "Pink", "Green"};
        ASSERT_EQ(group->childCount(), 4);
        for (int i = 0; i < 4; ++i) {
          QAccessibleInterface* radio = group->child(i);
          ASSERT_TRUE(radio);
          EXPECT_EQ(radio->role(), QAccessible::RadioButton);
          EXPECT_EQ(radio->text(QAccessible::Name), colours[i]);
          EXPECT_EQ(radio->parent(), group);
          EXPECT_EQ(group->indexOfChild(radio), i);
          // -1 is Qt's answer for an interface that is not a direct child. The radio must belong
          // to the group alone, even though it lies within the dialog.
          EXPECT_EQ(d->indexOfChild(radio), -1);
        }
        EXPECT_EQ(controlOf("settings", IDC_COLOR_PINK)->text(QAccessible::Accelerator), "Alt+P");
        EXPECT_EQ(controlOf("settings", IDC_TRAY)->parent(), d) << "the box below the group is the dialog's";
        QTest::mouseClick(input("settings", IDOK), Qt::LeftButton);
      }),
      until([] { return shows("player"); }, "back to the player"),
      act([] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
}

TEST(Accessibility, CdInfosEditsAndGenreBoxAreNamedByTheirLabels) {
  // No GivenNames are set up here. The edits and the genre box are expected to carry the text of
  // the label before them, so "Artist :" stands twice in the table, once for the label and once
  // for its edit.
  Session session;
  session.catalogue("Kind of Blue", "Miles Davis", "Jazz");
  session.run({
      until([] { return shows("player"); }, "the player shows"),
      act([] { QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player"))); }),
      until([] { return chooseInMenu("&Set Artist and Album name"); }, "the system menu offers CD Info"),
      until([] { return shows("discinfo"); }, "CD Info shows"),
      act([] {
        EXPECT_EQ(dialogOf("discinfo")->text(QAccessible::Name), "CD Info");
        // For an edit or a combo box the label is the name and the content is the value. A label
        // has its text as its name and an empty value.
        expectChildren("discinfo", {
                                       {QAccessible::Button, "OK", ""},
                                       {QAccessible::Button, "Cancel", ""},
                                       {QAccessible::StaticText, "Artist :", ""},
                                       {QAccessible::EditableText, "Artist :", "Miles Davis"},
                                       {QAccessible::StaticText, "CD title :", ""},
                                       {QAccessible::EditableText, "CD title :", "Kind of Blue"},
                                       {QAccessible::Graphic, "", ""},
                                       {QAccessible::StaticText, "Genre :", ""},
                                       {QAccessible::ComboBox, "Genre :", "Jazz"},
                                   });
        QAccessibleInterface* genre = controlOf("discinfo", IDC_GENRE);
        // The entries can be read as children while the list is still closed, which the collapsed
        // state below confirms.
        ASSERT_EQ(genre->childCount(), 145);
        // The window layer is asked which line is selected, so the test does not fix the place of
        // Jazz among the genres, and both layers must mean the same line.
        int jazz = rd::user::selectedLine(control("discinfo", IDC_GENRE));
        EXPECT_EQ(genre->child(jazz)->text(QAccessible::Name), "Jazz");
        EXPECT_TRUE(genre->child(jazz)->state().selected);
        EXPECT_TRUE(genre->state().collapsed);
        EXPECT_TRUE(controlOf("discinfo", IDC_ARTIST)->state().focused);
        // The key goes to whichever widget has the Qt focus, as from a keyboard. That is the
        // artist's edit at this point, and the title follows it in the tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }),
      until([] { return GetFocus() == control("discinfo", IDC_TITLE); }, "Tab moves to the title"),
      act([] {
        // The wait before this step saw the focus move in the window layer. Here the Qt focus and
        // the states of both edits must have followed.
        EXPECT_EQ(announcedFocus(), controlOf("discinfo", IDC_TITLE));
        EXPECT_TRUE(controlOf("discinfo", IDC_TITLE)->state().focused);
        EXPECT_FALSE(controlOf("discinfo", IDC_ARTIST)->state().focused);
        // A press of the genre box through its action drops its list, as a click does.
        QAccessibleInterface* genre = controlOf("discinfo", IDC_GENRE);
        // Without an action interface the next line would follow a null pointer, so the step ends
        // here if there is none.
        ASSERT_TRUE(genre->actionInterface());
        genre->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
      }),
      until([] { return rd::user::comboDropped(control("discinfo", IDC_GENRE)); }, "the genre list drops"),
      act([] {
        EXPECT_TRUE(controlOf("discinfo", IDC_GENRE)->state().expanded);
        // A second press on the box closes the list that is down. The next wait makes sure of that
        // before Cancel is clicked.
        QTest::mouseClick(input("discinfo", IDC_GENRE), Qt::LeftButton);
      }),
      until([] { return !rd::user::comboDropped(control("discinfo", IDC_GENRE)); }, "the genre list closes"),
      act([] { QTest::mouseClick(input("discinfo", IDCANCEL), Qt::LeftButton); }),
      until([] { return shows("player"); }, "back to the player"),
      act([] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
}

}  // namespace
}  // namespace qttest
