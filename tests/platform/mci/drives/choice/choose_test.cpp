// The drive chosen at the process start: the command line's disc, else RONDISK_DRIVE, else
// the system's CD drive, else the demo disc, written into the cache directory.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.h"
#include "platform/base/environment.h"
#include "platform/kernel/discargs.h"
#include "platform/kernel/paths.h"
#include "platform/mci/drives/choice/choose.h"
#include "platform/mci/drives/cdio/open.h"

TEST_F(CdioTest, DriveChoice) {
  auto image = cdiotest::writeImage(dir.path(), "disc", {{{300}, {225}}});
  const rd::Environment saved = rd::environment();
  rd::Environment e = saved;
  e.cacheHome = (dir / "cache").string();
  std::string demo = (dir / "cache" / "rondisk" / "demo.cue").string();

  struct Case {
    const char* name;
    const char* wanted;  // nullptr: unset
    std::string path;    // of the drive chosen
    std::string description;
    std::vector<std::string> problem;  // in the problem's detail; none: no problem
    std::string commandLine = {};      // the drive an inserted disc's argument names
    std::string words = {};            // the problem in the user's words
  };
  auto systems = rd::mci::cdio::systemDrivePaths();
  std::string system = systems.empty() ? "" : systems.front();
  std::string noDrive = system.empty() ? "No CD drive found: playing the demo disc instead" : "";
  const Case cases[] = {
      {"an image", image.sheet.c_str(), image.sheet.string(), "the disc image " + image.sheet.string(), {}},
      {"the demo disc", "demo", demo, "the demo disc (" + demo + ")", {}},
      {"a missing image", "/nonexistent/disc.cue", demo, "the demo disc (" + demo + ")",
       {"RONDISK_DRIVE=/nonexistent/disc.cue", "No such file"}, {},
       "No disc image /nonexistent/disc.cue: playing the demo disc instead"},
      {"no CD drive", "/dev/null", demo, "the demo disc (" + demo + ")", {"RONDISK_DRIVE=/dev/null", "not a CD drive"}, {},
       "No CD drive /dev/null: playing the demo disc instead"},
      {"nothing asked for", nullptr, system.empty() ? demo : system,
       system.empty() ? "the demo disc (" + demo + ")" : "the CD drive " + system, {}, {}, noDrive},
      {"empty", "", system.empty() ? demo : system,
       system.empty() ? "the demo disc (" + demo + ")" : "the CD drive " + system, {}, {}, noDrive},
      {"the command line's before the environment", "demo", image.sheet.string(),
       "the disc image " + image.sheet.string(), {}, image.sheet.string()},
      {"a missing drive on the command line", nullptr, demo, "the demo disc (" + demo + ")",
       {"the drive /dev/rondisk-none of the command line", "No such file"}, "/dev/rondisk-none",
       "No CD drive /dev/rondisk-none: playing the demo disc instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.drive = c.wanted ? c.wanted : "";
    rd::setEnvironment(e);
    rd::mci::DriveChoice choice = rd::mci::chooseDrive(c.commandLine);
    auto drive = std::dynamic_pointer_cast<rd::mci::CdioDrive>(choice.drive);
    ASSERT_TRUE(drive) << "a real drive, not the simulated one";
    EXPECT_EQ(drive->path(), c.path);
    EXPECT_EQ(choice.description, c.description);
    EXPECT_EQ(choice.problem.words, c.words);
    if (c.problem.empty()) {
      EXPECT_EQ(choice.problem.detail, "");
    }
    for (const std::string& word : c.problem)
      EXPECT_NE(choice.problem.detail.find(word), std::string::npos) << "no \"" << word << "\" in: " << choice.problem.detail;
  }
  rd::setEnvironment(saved);
}

// A disc that is a FIFO (or a device that never ends) once held the start in its open()
// for good, however it was given: each is refused at once with what it is, and the demo
// disc plays. Each runs in a child with a bound, so that one that waits cannot hold the
// suite.
TEST_F(CdioTest, ADiscThatWouldWaitForeverIsRefusedAtOnce) {
  // In /dev/shm, where cdda:///dev/... may name it.
  std::string shm = "/dev/shm/rondisk-fifo-" + std::to_string(getpid());
  ASSERT_EQ(mkdir(shm.c_str(), 0700), 0);
  std::string fifo = shm + "/x.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const char* name : {"disc.cue", "disc.toc", "track.bin"})
    ASSERT_EQ(mkfifo((shm + "/" + name).c_str(), 0600), 0);
  cdiotest::writeText(shm + "/named.toc", "CD_DA\nTRACK AUDIO\nFILE \"track.bin\" 0 00:04:00\n");
  std::filesystem::create_symlink("/dev/zero", shm + "/zero.cue");

  struct Case {
    const char* name;
    std::string drive;        // RONDISK_DRIVE
    std::string argument;     // the command line's, or empty
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"RONDISK_DRIVE a FIFO", fifo, "", {fifo, "is a FIFO"}},
      {"cdda:// of a FIFO", "", "cdda://" + fifo, {fifo, "is a FIFO"}},
      {"the path of a FIFO", "", fifo, {fifo, "is a FIFO"}},
      {"a file:// URL of a FIFO", "", "file://" + fifo, {fifo, "is a FIFO"}},
      {"a CUE sheet that is a FIFO", shm + "/disc.cue", "", {"disc.cue", "is a FIFO"}},
      {"a TOC that is a FIFO", shm + "/disc.toc", "", {"disc.toc", "is a FIFO"}},
      {"a TOC whose FILE is a FIFO", shm + "/named.toc", "", {"named.toc", shm + "/track.bin", "not a file"}},
      {"/dev/zero", "/dev/zero", "", {"/dev/zero", "character device"}},
      {"a link to /dev/zero", shm + "/zero.cue", "", {"zero.cue", "character device"}},
  };
  rd::Environment e = rd::environment();
  e.cacheHome = (dir / "cache").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(said[0]);
      alarm(60);
      e.drive = c.drive;
      rd::setEnvironment(e);
      std::vector<std::string> args;
      if (!c.argument.empty()) args.push_back(c.argument);
      rd::mci::DriveChoice choice = rd::mci::chooseDrive(rd::paths::takeDiscArguments(args).drive);
      std::string out = choice.description + "\n" + choice.problem.line();
      if (write(said[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(2);
      _exit(0);
    }
    close(said[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(said[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
      ADD_FAILURE() << "the open waited";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(out.substr(0, out.find('\n')), "the demo disc (" + (dir / "cache" / "rondisk" / "demo.cue").string() + ")");
    for (const std::string& word : c.says) EXPECT_NE(out.find(word), std::string::npos) << "no \"" << word << "\" in: " << out;
  }
  std::filesystem::remove_all(shm);
}
