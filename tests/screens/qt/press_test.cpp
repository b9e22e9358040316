// A button pressed on the Qt screen: the screen reports the mouse as it went, and the
// platform's button draws itself pushed in only while the mouse is over it and clicks
// only when it is released there.
#include <QAbstractButton>
#include <QTest>

#include "platform/user/view.h"
#include "res/resource.h"
#include "session.h"

namespace qttest {
namespace {

bool pushedIn(int id) {
  auto* button = static_cast<QAbstractButton*>(input("player", id));
  return rd::user::buttonPushed(control("player", id)) && button->isDown();
}

bool drawnOut(int id) {
  auto* button = static_cast<QAbstractButton*>(input("player", id));
  return !rd::user::buttonPushed(control("player", id)) && !button->isDown();
}

TEST(Press, AButtonDraggedOffBeforeTheReleaseDoesNotClick) {
  Session session;
  session.run({
      until([] { return activeIs("player") && widget(windowNamed("player"))->isVisible(); }, "the player shows"),
      act([] { QTest::mousePress(input("player", IDC_INFO), Qt::LeftButton, {}, QPoint(4, 4)); }),
      until([] { return pushedIn(IDC_INFO) && GetCapture() == control("player", IDC_INFO); }, "pushed in, with the capture"),
      act([] { QTest::mouseMove(input("player", IDC_INFO), QPoint(4, 80)); }),
      until([] { return drawnOut(IDC_INFO); }, "drawn out with the mouse off it"),
      act([] { QTest::mouseMove(input("player", IDC_INFO), QPoint(5, 5)); }),
      until([] { return pushedIn(IDC_INFO); }, "pushed in again with the mouse back"),
      act([] { QTest::mouseMove(input("player", IDC_INFO), QPoint(4, 80)); }),
      until([] { return drawnOut(IDC_INFO); }, "drawn out again"),
      act([] { QTest::mouseRelease(input("player", IDC_INFO), Qt::LeftButton, {}, QPoint(4, 80)); }),
      until([] { return GetCapture() == nullptr; }, "the release lets the capture go"),
      act([] { QTest::mouseClick(input("player", IDC_OFF), Qt::LeftButton); }),
  });
  EXPECT_FALSE(session.sawEvent("dialog open about"));
}

}  // namespace
}  // namespace qttest
