// The tests of a CD drive run with the emulated drive in their process.
#include <gtest/gtest.h>

#include "support/emulateddrive.h"

int main(int argc, char** argv) {
  preloadEmulator(CDROMEMU_PATH, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
