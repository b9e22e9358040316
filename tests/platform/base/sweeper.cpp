// Sweeps a folder as a writer does before it writes: `sweeper DIR STEM SUFFIX`. The tests run
// it in another PID namespace, as a player in a container that shares the home folder.
#include "platform/base/tempfiles.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  rd::tempfiles::removeOrphans(argv[1], argv[2], argv[3]);
  return 0;
}
