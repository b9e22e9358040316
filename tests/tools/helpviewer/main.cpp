// The tests run offscreen, with a runtime directory of their own that is removed at the end;
// the viewer processes they start inherit both.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/qt_env.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  rd::test::useOffscreenPlatform();
  rd::test::RuntimeDir runtime("rd-helpviewer-test");
  if (runtime.path().empty()) return 1;
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
