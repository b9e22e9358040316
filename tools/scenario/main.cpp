// rondisk-scenario FILE...: runs each scenario file, and each case of a file's cases block,
// in a fresh process of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runner.h"
#include "script.h"

// The exit code is the highest of all runs, so a later pass does not hide an earlier failure. A
// file that cannot be read counts as 2 and the next file is still run.
int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: rondisk-scenario FILE...\n"
                "Runs each scenario file against the program on the headless screen, each case of\n"
                "a file's cases block as a run of its own.\n"
                "Exit 0: every check held; 1: a check failed; 2: a file could not be read or understood.\n"
                "RONDISK_KEEP=1 keeps each run's temporary directory.\n");
    return argc < 2 ? 2 : 0;
  }
  int worst = 0;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    auto scripts = scenario::readScripts(argv[i], &error);
    if (!scripts) {
      std::printf("== %s\nERROR %s\n", argv[i], error.c_str());
      worst = 2;
      continue;
    }
    for (auto& script : *scripts) {
      // Text still buffered at the fork would be copied into the child and could be printed by
      // both processes.
      std::fflush(stdout);
      pid_t child = fork();
      if (child < 0) {
        std::perror("fork");
        return 2;
      }
      // run() does not return, so only the parent gets past this line.
      if (child == 0) scenario::Runner(std::move(script)).run();
      int status = 0;
      waitpid(child, &status, 0);
      // A run ended by a signal has no exit code of its own and counts as 2.
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
      if (!WIFEXITED(status)) std::printf("ERROR %s: the run ended by signal %d\n", script.name().c_str(), WTERMSIG(status));
      if (code > worst) worst = code;
    }
  }
  return worst;
}
