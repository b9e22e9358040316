// rondisk-helpviewer FILE: shows Rondisk's help file in a window of its own.
#include <QApplication>
#include <cstdio>

#include "options.h"
#include "viewer.h"

int main(int argc, char** argv) {
  using namespace rd::helpviewer;
  // Our own options first, so that --help works without a display.
  Options options = parseOptions(argc, argv);
  if (options.mode == Mode::Help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.mode == Mode::Version) {
    std::puts("rondisk-helpviewer (Rondisk 3.0)");
    return 0;
  }
  if (options.mode == Mode::Usage) {
    std::fprintf(stderr, "rondisk-helpviewer: %s\n%s", options.problem.c_str(), kUsage);
    return 2;
  }
  prepareEnvironment(options);
  int qtArgc = 1;  // Qt gets no arguments: a help file's name must not be read as a Qt option
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("rondisk-helpviewer"));
  return run(options);
}
