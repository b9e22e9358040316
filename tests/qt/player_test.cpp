// The player window on the Qt screen: its place and size, the display in each of the
// four colours, the play button's picture, and a click that reaches the device.
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include "pixels.h"
#include "platform/gdi/gdi.h"
#include "screens/qt/qtview.h"
#include "platform/user/view.h"
#include "res/resource.h"
#include "session.h"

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
          if (cw->kind == rd::user::Kind::ComboBox || cw->kind == rd::user::Kind::Static) continue;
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

INSTANTIATE_TEST_SUITE_P(FourColours, PlayerColors,
                         ::testing::Values(ColorCase{"Yellow", QColor(255, 255, 0), IDC_COLOR_YELLOW},
                                           ColorCase{"Blue", QColor(0, 255, 255), IDC_COLOR_BLUE},
                                           ColorCase{"Pink", QColor(255, 0, 255), IDC_COLOR_PINK},
                                           ColorCase{"Green", QColor(0, 255, 0), IDC_COLOR_GREEN}),
                         [](const ::testing::TestParamInfo<ColorCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qttest
