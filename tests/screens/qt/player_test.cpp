// The player window on the Qt screen: its place and size, the display in each of the
// four colours, the play button's picture, the track list's scroll bar, a click that
// reaches the device, and the disc as the desktop's media controls read it.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "pixels.h"
#include "platform/gdi/gdi.h"
#include "screens/qt/colors.h"
#include "scenario/scripted.h"
#include "screens/qt/mpris/controls.h"
#include "screens/qt/mpris/playerstate.h"
#include "screens/qt/qtview.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "session.h"
#include "start/catalogueentry.h"
#include "start/mediabuttons.h"

namespace qttest {
namespace {

struct ColorCase {
  const char* name;
  QColor text;
  int radio;  // its button in the Settings dialog
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class PlayerColors : public ::testing::TestWithParam<ColorCase> {};

QRect rectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// How many of a picture's pixels have the colour.
int countInPicture(HBITMAP bitmap, QColor color) {
  const rd::gdi::Dib* dib = rd::gdi::bitmap(bitmap);
  int n = 0;
  for (int y = 0; dib && y < dib->height; ++y)
    for (int x = 0; x < dib->width; ++x) n += dib->pixel(x, y) == RGB(color.red(), color.green(), color.blue());
  return n;
}

// The colour of most of a picture's pixels that are neither grey nor black: the motif.
QColor motifOf(HBITMAP bitmap) {
  const rd::gdi::Dib* dib = rd::gdi::bitmap(bitmap);
  std::map<QRgb, int> counts;
  for (int y = 0; dib && y < dib->height; ++y)
    for (int x = 0; x < dib->width; ++x) {
      COLORREF c = dib->pixel(x, y);
      QColor q(GetRValue(c), GetGValue(c), GetBValue(c));
      if (q.red() == q.green() && q.green() == q.blue()) continue;
      ++counts[q.rgb()];
    }
  QRgb best = 0;
  int most = 0;
  for (auto [rgb, n] : counts)
    if (n > most) most = n, best = rgb;
  return QColor(best);
}

TEST_P(PlayerColors, ShowsTheWindowAndTheDisplayInItsColour) {
  const ColorCase& c = GetParam();
  Session session;
  session.setting("Color", c.name);
  session.catalogue("Blue Train", "John Coltrane", "Jazz");
  session.run({
      until([] { return activeIs("player") && rd::qt::widgetOf(windowNamed("player"))->isVisible(); }, "the player shows"),
      act([&] {
        HWND player = windowNamed("player");
        QImage picture = rd::qt::grabWindow(player);
        savePicture(picture, std::string("player-") + c.name);
        const rd::user::Window* w = rd::user::view(player);
        QWidget* top = rd::qt::widgetOf(player);
        EXPECT_EQ(top->geometry(), rectOf(w->rect));
        EXPECT_EQ(picture.size(), rectOf(w->rect).size());
        EXPECT_EQ(top->windowTitle(), "Blue Train by John Coltrane");
        for (HWND child : w->children) {
          const rd::user::Window* cw = rd::user::view(child);
          if (cw->className == WC_COMBOBOX || cw->className == WC_STATIC) continue;
          EXPECT_EQ(rd::qt::widgetOf(child)->geometry(), rectOf(cw->rect)) << "control " << cw->id;
        }
        for (const auto& problem : textsThatDoNotFit(player)) ADD_FAILURE() << problem;

        // The display: black behind text of the configured colour; one static edge.
        QImage display = grabControl(control("player", IDC_DISPLAY));
        QRect inside = display.rect().adjusted(1, 1, -1, -1);
        EXPECT_TRUE(onlyShadesOf(display, inside, c.text)) << c.name;
        // The face's stems are a little under a pixel wide: the strongest pixels come
        // within a tenth of the colour.
        EXPECT_GT(countColor(display, inside, c.text, 24), 0) << c.name;
        EXPECT_GT(countColor(display, inside, c.text, 64), 10) << c.name;
        EXPECT_GT(countColor(display, inside, Qt::black), inside.width() * inside.height() / 2);

        // The play button shows its picture whole, at its own size.
        HWND play = control("player", IDC_PLAY);
        QColor motif = motifOf(rd::user::buttonImage(play));
        EXPECT_TRUE(motif.green() > 100 && motif.red() < 100 && motif.blue() < 100) << "a green triangle";
        int inPicture = countInPicture(rd::user::buttonImage(play), motif);
        EXPECT_GT(inPicture, 10);
        EXPECT_EQ(countColor(grabControl(play), QRect(0, 0, 1000, 1000), motif), inPicture);
        EXPECT_TRUE(static_cast<QPushButton*>(rd::qt::inputWidgetOf(play))->text().isEmpty());
      }),
      act([] { QTest::mouseClick(rd::qt::inputWidgetOf(control("player", IDC_PLAY)), Qt::LeftButton); }),
      until([&] { return session.sawEvent("mci play"); }, "the click on play starts the device"),
      // The Settings dialog shows the colour checked.
      act([] { QTest::mouseClick(widget(windowNamed("player")), Qt::RightButton, {}, freeSpot(windowNamed("player"))); }),
      until([] { return chooseInMenu("View &options"); }, "the system menu offers the options"),
      until([] { return activeIs("settings") && widget(windowNamed("settings"))->isVisible(); }, "Settings shows"),
      act([&] {
        savePicture(rd::qt::grabWindow(windowNamed("settings")), std::string("settings-") + c.name);
        EXPECT_TRUE(static_cast<QAbstractButton*>(input("settings", c.radio))->isChecked());
        QTest::keyClick(widget(windowNamed("settings")), Qt::Key_Escape);  // it has no Cancel button
      }),
      until([] { return activeIs("player"); }, "back to the player"),
      act([] { QTest::mouseClick(rd::qt::inputWidgetOf(control("player", IDC_OFF)), Qt::LeftButton); }),
  });
  EXPECT_TRUE(session.sawEvent("dialog end player IDOK"));
}

// The rows of a picture's part that hold pixels of the colour, each as its count.
std::vector<int> rowsOf(const QImage& image, QRect part, QColor color) {
  std::vector<int> rows;
  for (int y = part.top(); y <= part.bottom(); ++y)
    if (int n = countColor(image, QRect(part.left(), y, part.width(), 1), color)) rows.push_back(n);
  return rows;
}

TEST(Player, TheClientAreaIs365By47AndTheTrackListsScrollBarShowsTwoArrows) {
  Session session;
  session.run({
      until([] { return activeIs("player") && rd::qt::widgetOf(windowNamed("player"))->isVisible(); }, "the player shows"),
      act([] {
        const rd::user::Window* w = rd::user::view(windowNamed("player"));
        EXPECT_EQ(w->client.cx, 365);
        EXPECT_EQ(w->client.cy, 47);
        // 15 dialog units high: two buttons of 10 pixels, each with its arrow.
        auto* list = static_cast<QAbstractScrollArea*>(input("player", IDC_TRACKLIST));
        QScrollBar* bar = list->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        QImage picture = bar->grab().toImage();
        savePicture(picture, "tracklist-scrollbar");
        QColor arrow = rd::qt::toQColor(GetSysColor(COLOR_BTNTEXT));
        int half = picture.height() / 2;
        // Inside each button's bevel, whose shadow is black too.
        auto up = rowsOf(picture, QRect(2, 2, picture.width() - 4, half - 4), arrow);
        auto down = rowsOf(picture, QRect(2, half + 2, picture.width() - 4, picture.height() - half - 4), arrow);
        ASSERT_GE(up.size(), 3u);
        ASSERT_GE(down.size(), 3u);
        EXPECT_LT(up.front(), up.back()) << "the upper arrow points up";
        EXPECT_GT(down.front(), down.back()) << "the lower arrow points down";
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
}

// The transport buttons' pictures lie inside their bevels: the two pixels round each
// button are what the bare button shows, pushed in or not, and the picture's motif stands
// in the middle of the rest.
TEST(Player, TheButtonPicturesLeaveTheEdgesWhole) {
  Session session;
  std::vector<QImage> with, bare;  // up, then pushed in
  auto grab = [](std::vector<QImage>& into) {
    into.push_back(rd::qt::inputWidgetOf(control("player", IDC_PLAY))->grab().toImage());
  };
  auto push = [](bool in) { SendMessageA(control("player", IDC_PLAY), BM_SETSTATE, in, 0); };
  HBITMAP picture = nullptr;
  session.run({
      until([] { return activeIs("player") && rd::qt::widgetOf(windowNamed("player"))->isVisible(); }, "the player shows"),
      act([&] {
        grab(with);
        push(true);
      }),
      act([&] {
        grab(with);
        push(false);
        picture = reinterpret_cast<HBITMAP>(SendMessageA(control("player", IDC_PLAY), BM_SETIMAGE, IMAGE_BITMAP, 0));
        SetWindowTextA(control("player", IDC_PLAY), "");
      }),
      act([&] {
        grab(bare);
        push(true);
      }),
      act([&] {
        grab(bare);
        push(false);
        SendMessageA(control("player", IDC_PLAY), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
  ASSERT_EQ(with.size(), 2u);
  ASSERT_EQ(bare.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const char* state = i ? "pushed in" : "up";
    savePicture(with[i], std::string("play-button-") + (i ? "pushed" : "up"));
    ASSERT_EQ(with[i].size(), bare[i].size());
    int w = with[i].width(), h = with[i].height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (x >= 2 && y >= 2 && x < w - 2 && y < h - 2) continue;
        ASSERT_EQ(with[i].pixel(x, y), bare[i].pixel(x, y)) << state << ": the edge at " << x << "," << y;
      }
  }
  // The motif's middle (the green of the triangle) within a pixel of the button's.
  QRect motif;
  for (int y = 0; y < with[0].height(); ++y)
    for (int x = 0; x < with[0].width(); ++x)
      if (QColor c = with[0].pixelColor(x, y); c.green() > 100 && c.red() < 100 && c.blue() < 100)
        motif |= QRect(x, y, 1, 1);
  ASSERT_FALSE(motif.isNull());
  QPoint off = motif.center() - with[0].rect().center();
  EXPECT_LE(std::abs(off.y()), 2) << "the motif stands at " << motif.y() << " to " << motif.bottom();
}

// Started with a track file, the track list shows that track's line, highlighted, as the
// platform scrolled it into view before the list had its size.
TEST(Player, AStartWithATrackFileShowsItsLine) {
  Session session;
  session.commandLine("D:\\Track05.cda");
  session.run({
      until([] { return activeIs("player") && rd::qt::widgetOf(windowNamed("player"))->isVisible(); }, "the player shows"),
      act([] {
        HWND list = control("player", IDC_TRACKLIST);
        ASSERT_EQ(rd::user::selectedLine(list), 4);
        ASSERT_EQ(rd::user::topLine(list), 4);
        auto* view = static_cast<QAbstractScrollArea*>(input("player", IDC_TRACKLIST));
        EXPECT_EQ(view->verticalScrollBar()->value(), 4);
        QImage picture = view->viewport()->grab().toImage();
        savePicture(picture, "tracklist-track5");
        EXPECT_GT(countColor(picture, picture.rect(), view->palette().color(QPalette::Highlight)), 0)
            << "the selected line shows";
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
  bool five = false;
  for (const auto& e : session.events())
    five |= e.rfind("mci play", 0) == 0 && e.find(" from 5:00:00:00") != std::string::npos;
  EXPECT_TRUE(five) << "track 5 plays";
}

// Another disc in the drive, cdplayer.ini as it was: the media controls give the new
// disc's album and artist, or none for a disc the catalogue does not know.
TEST(Player, TheMediaControlsFollowADiscChange) {
  Session session;
  session.catalogue("Blue Train", "John Coltrane", "Jazz");
  ASSERT_TRUE(WritePrivateProfileStringA("FE", "title", "Kind of Blue", "C:\\WINDOWS\\cdplayer.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("FE", "artist", "Miles Davis", "C:\\WINDOWS\\cdplayer.ini"));
  auto change = [&](const char* identity) {
    session.insert({"tracks", "5"});
    session.faults().setIdentity(identity);
  };
  auto expectDisc = [](const char* album, const char* artist) {
    QVariantMap m = rd::qt::readPlayerState(rd::start::catalogueEntry).metadata;
    EXPECT_EQ(m.contains("xesam:album"), album != nullptr);
    EXPECT_EQ(m.value("xesam:album").toString().toStdString(), album ? album : "");
    EXPECT_EQ(m.value("xesam:artist").toStringList().join('|').toStdString(), artist ? artist : "");
  };
  session.run({
      until([] { return activeIs("player"); }, "the player runs"),
      act([&] {
        expectDisc("Blue Train", "John Coltrane");
        change("254");
        expectDisc("Kind of Blue", "Miles Davis");
        change("253");
        expectDisc(nullptr, nullptr);
        QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton);
      }),
  });
}

// The media controls tell what the player shows: after the program "1 4" has played, the
// head stands at the start of track 5, but the player shows track 4; the Repeat box is the
// loop, of the track in Single mode.
TEST(Player, TheMediaControlsShowThePlayersTrackAndLoop) {
  Session session;
  session.insert({"tracks", "6"});
  rd::qt::setMediaButtons(rd::start::mediaButtons());
  auto state = [] { return rd::qt::readPlayerState(rd::start::catalogueEntry); };
  auto title = [&] { return state().metadata.value("xesam:title").toString().toStdString(); };
  auto endPlay = [&session] {
    if (auto end = session.drive().playEndTime()) session.clock().set(*end);
  };
  auto playsTrack = [&session](int t) {
    auto range = session.drive().playRange();
    return range && session.drive().playEndTime() && session.drive().disc()->toc().trackAt(range->from) == t;
  };
  session.run({
      until([] { return activeIs("player"); }, "the player runs"),
      act([&] {
        EXPECT_EQ(state().loopStatus.toStdString(), "None");
        EXPECT_TRUE(scripted::clickLine(control("player", IDC_TRACKLIST), 0, true));
      }),
      act([] { EXPECT_TRUE(scripted::clickLine(control("player", IDC_TRACKLIST), 3, true)); }),
      act([] { QTest::mouseClick(input("player", IDC_MODE_PROGRAM), Qt::LeftButton); }),
      until([] { return rd::user::buttonCheck(control("player", IDC_MODE_PROGRAM)) == BST_CHECKED; }, "Program mode"),
      act([&] { QTest::mouseClick(input("player", IDC_PLAY), Qt::LeftButton); }),
      until([&] { return playsTrack(1); }, "track 1 plays"),
      act([&] {
        EXPECT_EQ(title(), "Track 1");
        endPlay();
      }),
      until([&] { return playsTrack(4); }, "track 4 plays"),
      act([&] {
        EXPECT_EQ(title(), "Track 4");
        endPlay();
      }),
      until([&] { return state().status == "Stopped"; }, "the program has ended"),
      act([&] {
        EXPECT_EQ(rd::user::selectedLine(control("player", IDC_TRACKLIST)), 3);
        EXPECT_EQ(title(), "Track 4") << "the head stands at track 5, which never played";
        EXPECT_EQ(state().metadata.value("xesam:trackNumber").toInt(), 4);
        EXPECT_EQ(state().position, 0);
        QTest::mouseClick(input("player", IDC_REPEAT), Qt::LeftButton);
      }),
      until([&] { return state().loopStatus == "Playlist"; }, "Repeat: the program repeats"),
      act([&] { QTest::mouseClick(input("player", IDC_MODE_SINGLE), Qt::LeftButton); }),
      until([&] { return state().loopStatus == "Track"; }, "Repeat in Single mode: the track repeats"),
      act([&] { QTest::mouseClick(input("player", IDC_REPEAT), Qt::LeftButton); }),
      until([&] { return state().loopStatus == "None"; }, "no Repeat"),
      act([&] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
  rd::qt::setMediaButtons({});
}

INSTANTIATE_TEST_SUITE_P(FourColours, PlayerColors,
                         ::testing::Values(ColorCase{"Yellow", QColor(255, 255, 0), IDC_COLOR_YELLOW},
                                           ColorCase{"Blue", QColor(0, 255, 255), IDC_COLOR_BLUE},
                                           ColorCase{"Pink", QColor(255, 0, 255), IDC_COLOR_PINK},
                                           ColorCase{"Green", QColor(0, 255, 0), IDC_COLOR_GREEN}),
                         [](const ::testing::TestParamInfo<ColorCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qttest
