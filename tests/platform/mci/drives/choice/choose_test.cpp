// The drive chosen at the process start: the command line's disc, else RONDISK_DRIVE, else
// the system's CD drive, else the demo disc, written into the cache directory.
#include "fixture.h"
#include "platform/base/environment.h"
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
    std::vector<std::string> problem;  // words of the problem line; none: no problem
    std::string commandLine = {};      // the drive an inserted disc's argument names
  };
  auto systems = rd::mci::cdio::systemDrivePaths();
  std::string system = systems.empty() ? "" : systems.front();
  std::vector<std::string> noDrive;
  if (system.empty()) noDrive = {"no CD drive"};
  const Case cases[] = {
      {"an image", image.sheet.c_str(), image.sheet.string(), "the disc image " + image.sheet.string(), {}},
      {"the demo disc", "demo", demo, "the demo disc (" + demo + ")", {}},
      {"a missing image", "/nonexistent/disc.cue", demo, "the demo disc (" + demo + ")",
       {"RONDISK_DRIVE=/nonexistent/disc.cue", "No such file"}},
      {"no CD drive", "/dev/null", demo, "the demo disc (" + demo + ")", {"RONDISK_DRIVE=/dev/null", "not a CD drive"}},
      {"nothing asked for", nullptr, system.empty() ? demo : system,
       system.empty() ? "the demo disc (" + demo + ")" : "the CD drive " + system, noDrive},
      {"empty", "", system.empty() ? demo : system,
       system.empty() ? "the demo disc (" + demo + ")" : "the CD drive " + system, noDrive},
      {"the command line's before the environment", "demo", image.sheet.string(),
       "the disc image " + image.sheet.string(), {}, image.sheet.string()},
      {"a missing drive on the command line", nullptr, demo, "the demo disc (" + demo + ")",
       {"the drive /dev/rondisk-none of the command line", "No such file"}, "/dev/rondisk-none"},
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
    if (c.problem.empty()) {
      EXPECT_EQ(choice.problem, "");
    }
    for (const std::string& word : c.problem)
      EXPECT_NE(choice.problem.find(word), std::string::npos) << "no \"" << word << "\" in: " << choice.problem;
  }
  rd::setEnvironment(saved);
}
