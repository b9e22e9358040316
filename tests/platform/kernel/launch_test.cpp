// Starting other programs: the volume control, the help viewer, a program by its path.
// Each start is a new process, given its arguments as arguments, never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/base/diag.h"
#include "platform/base/environment.h"
#include "platform/kernel/paths.h"
#include "platform/winapi.h"

namespace fs = std::filesystem;

namespace {

// Starts real programs through WinExec, ShellExecuteA and WinHelpA and checks what reached them.
// The programs are small shell scripts in a temporary folder; they append what they were given to
// a log, each run closed by a line "--", and runs() polls that log because a started program
// writes in its own time. Fields of rd::Environment choose which program starts, and TearDown puts
// the saved environment back. SetUp has to know the log's path before it writes the recorder,
// since the path is part of the script's text.
class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/rondisk-launch-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    log_ = dir_ / "log";
    // A program that writes its arguments, one a line, then a line "--". Two started at
    // once must not interleave their lines: each run is appended in one write.
    recorder_ = dir_ / "recorder";
    // The $(...) strips trailing newlines; with "--" printed last, none of them belongs to an
    // argument, and the second printf puts one back. The arguments --tab and 3 are logged as
    // --tab, 3 and --. The unnamed stream closes at the end of the statement, which matters
    // because Linux refuses to run a file still open for writing.
    std::ofstream(recorder_) << "#!/bin/sh\nrun=$(printf '%s\\n' \"$@\" --)\nprintf '%s\\n' \"$run\" >> '"
                             << log_.string() << "'\n";
    fs::permissions(recorder_, fs::perms::owner_all);
    saved_ = rd::environment();
    set(&rd::Environment::windowsDir, (dir_ / "windows").string());
    rd::paths::reset();
  }
  void TearDown() override {
    rd::setEnvironment(saved_);
    fs::remove_all(dir_);
  }
  static void set(std::string rd::Environment::*variable, const std::string& value) { rd::setVariable(variable, value); }
  // The recorded runs, waiting a little for programs that were started.
  std::vector<std::vector<std::string>> runs(size_t wanted) {
    std::vector<std::vector<std::string>> out;
    // At most 200 readings 10 ms apart, about two seconds. The result can hold fewer runs than
    // wanted, so callers check its size before indexing. With wanted 0 the first reading is enough
    // and nothing is waited for.
    for (int i = 0; i < 200; ++i) {
      // Each pass reads the log from its beginning, so runs kept from the pass before would count
      // twice. Lines without a closing "--" belong to a run still being written and are left for
      // the next pass.
      out.clear();
      std::ifstream in(log_);
      std::vector<std::string> run;
      for (std::string line; std::getline(in, line);) {
        // A recorded argument must not itself be "--", or it would be taken for the end of the
        // run.
        if (line == "--") {
          out.push_back(run);
          run.clear();
        } else {
          run.push_back(line);
        }
      }
      if (out.size() >= wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
  }
  rd::Environment saved_;
  fs::path dir_, log_, recorder_;
};

TEST_F(LaunchTest, TheVolumeControlStartsAnewOnEveryRequest) {
  set(&rd::Environment::volume, recorder_.string() + " --tab 3");
  // WinExec returns more than 31 when the program started and an error code otherwise. Both
  // spellings of the name must lead to the program in the volume setting, whatever their letter
  // case.
  EXPECT_GT(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), 31u);
  EXPECT_GT(WinExec("c:\\windows\\sndvol32.exe", SW_RESTORE), 31u);
  auto got = runs(2);
  ASSERT_EQ(got.size(), 2u);
  // The setting is split into a program and its arguments, so "--tab 3" arrives as two.
  EXPECT_EQ(got[0], (std::vector<std::string>{"--tab", "3"}));
}

// Each row but the last installs several programs, and only the preferred one may run. The two
// settings programs also need an argument that opens their sound page, while the mixers get none.
TEST_F(LaunchTest, TheFirstInstalledOfTheMixersAndSoundSettingsStarts) {
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> started;  // its name, then its arguments
  };
  const Case cases[] = {
      {{"pavucontrol", "pwvucontrol", "gnome-control-center"}, {"pavucontrol"}},
      {{"pwvucontrol", "xfce4-mixer"}, {"pwvucontrol"}},
      {{"gnome-control-center", "systemsettings", "xfce4-mixer"}, {"gnome-control-center", "sound"}},
      {{"systemsettings", "xfce4-mixer"}, {"systemsettings", "kcm_pulseaudio"}},
      {{"xfce4-mixer"}, {"xfce4-mixer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.started.front());
    // A folder for each row, and the only one on the search path: neither an earlier row's
    // programs nor a mixer installed on the machine can be found.
    fs::path bin = dir_ / ("bin-" + c.started.front());
    fs::create_directories(bin);
    for (const auto& name : c.installed) {
      std::ofstream(bin / name) << "#!/bin/sh\n{ echo " << name << "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                                << "echo --; } >> '" << log_.string() << "'\n";
      fs::permissions(bin / name, fs::perms::owner_all);
    }
    set(&rd::Environment::path, bin.string());
    // The log of the row before would satisfy runs(1) at once and hide what this row started.
    fs::remove(log_);
    EXPECT_GT(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), 31u);
    auto got = runs(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.started);
  }
}

// The program says nothing when the volume control does not start: the platform tells the
// user once what to install, or that RONDISK_VOLUME names nothing that starts.
TEST_F(LaunchTest, NoVolumeControlStartsNothingAndSaysOnceWhatToInstall) {
  std::vector<rd::Notice> said;
  rd::setNotifier([&said](const rd::Notice& n) {
    said.push_back(n);
    return true;
  });
  fs::create_directories(dir_ / "empty-bin");
  set(&rd::Environment::path, (dir_ / "empty-bin").string());
  EXPECT_EQ(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), ERROR_FILE_NOT_FOUND);
  // Two failed starts give one notice. A new reason gets a notice of its own, so the five calls in
  // this test lead to three.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].words, "No volume control installed: install pavucontrol");
  EXPECT_NE(said[0].detail.find("pavucontrol, pwvucontrol, gnome-control-center"), std::string::npos) << said[0].detail;

  // One that is installed but cannot start is not said to be missing.
  fs::create_directories(dir_ / "broken-bin");
  // The file is there and executable, but its interpreter is not, and the system reports that with
  // the same "not found" error as for a missing program. The notice must still tell the two cases
  // apart.
  std::ofstream(dir_ / "broken-bin" / "pavucontrol") << "#!/nonexistent/interpreter\n";
  fs::permissions(dir_ / "broken-bin" / "pavucontrol", fs::perms::owner_all);
  set(&rd::Environment::path, (dir_ / "broken-bin").string());
  EXPECT_EQ(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1].words, "The volume control does not start");
  EXPECT_EQ(said[1].detail, "pavucontrol is installed but did not start");

  // The search path still holds the broken pavucontrol, yet the notice has to name the setting's
  // value.
  std::string missing = (dir_ / "missing-program").string();
  set(&rd::Environment::volume, missing);
  EXPECT_EQ(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WinExec("C:\\WINDOWS\\SndVol32.Exe", SW_RESTORE), ERROR_FILE_NOT_FOUND);
  // The notifier holds a reference to the local said, so it has to go before the function returns.
  rd::setNotifier(nullptr);
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[2].words, "The volume control does not start: check RONDISK_VOLUME");
  EXPECT_EQ(said[2].detail, "RONDISK_VOLUME=" + missing);
  EXPECT_TRUE(runs(0).empty());
}

TEST_F(LaunchTest, AProgramGetsItsArgumentsWithoutAShell) {
  std::string program = rd::paths::toWindows(recorder_);
  // A shell would end the command at the semicolon, replace $HOME and run x. Here the line is only
  // split at spaces, and each piece arrives as spelled.
  EXPECT_GT(WinExec((program + " a;b $HOME `x`").c_str(), SW_RESTORE), 31u);
  auto got = runs(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (std::vector<std::string>{"a;b", "$HOME", "`x`"}));
}

// What the process set for its own libraries (the sound stream's name) is not passed on.
TEST_F(LaunchTest, AProgramGetsTheVariablesSetForThisProcessAsTheyWereFound) {
  // One variable exists beforehand and the other does not: the started program must get the old
  // value of the first and no second one at all.
  setenv("RONDISK_TEST_FOUND", "theirs", 1);
  unsetenv("RONDISK_TEST_ADDED");
  rd::setForThisProcess("RONDISK_TEST_FOUND", "ours");
  rd::setForThisProcess("RONDISK_TEST_ADDED", "ours too");
  fs::path shower = dir_ / "shower";
  // ${NAME-unset} prints "unset" only for a missing variable. One passed on empty would give an
  // empty line and fail the comparison.
  std::ofstream(shower) << "#!/bin/sh\nprintf '%s\\n' \"${RONDISK_TEST_FOUND-unset}\" \"${RONDISK_TEST_ADDED-unset}\" -- >> '"
                        << log_.string() << "'\n";
  fs::permissions(shower, fs::perms::owner_all);
  EXPECT_GT(WinExec(rd::paths::toWindows(shower).c_str(), SW_RESTORE), 31u);
  auto got = runs(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (std::vector<std::string>{"theirs", "unset"}));
  // The old values are for the started program only; this process keeps its own.
  EXPECT_STREQ(std::getenv("RONDISK_TEST_FOUND"), "ours");
  unsetenv("RONDISK_TEST_FOUND");
  unsetenv("RONDISK_TEST_ADDED");
}

TEST_F(LaunchTest, HelpFilesOpenInTheViewerWhenTheyAreWhereTheyAreLookedFor) {
  set(&rd::Environment::helpViewer, recorder_.string());
  fs::create_directories(dir_ / "program");
  std::ofstream(dir_ / "program" / "rondisk.HLP") << "# Help\n";
  std::string programDir = rd::paths::toWindows(dir_ / "program");
  // Found without letter case in the directory given; not found in another.
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(ShellExecuteA(nullptr, nullptr, "rondisk.hlp", nullptr, programDir.c_str(), SW_RESTORE)), 32u);
  // The new current directory is the parent of the help file's folder, so the bare name finds
  // nothing there. ShellExecuteA reports failure with a value of 32 or less.
  rd::paths::setCurrentDirectory(rd::paths::toWindows(dir_));
  EXPECT_LE(reinterpret_cast<ULONG_PTR>(ShellExecuteA(nullptr, nullptr, "rondisk.hlp", nullptr, nullptr, SW_RESTORE)), 32u);
  EXPECT_TRUE(WinHelpA(nullptr, (programDir + "\\rondisk.HLP").c_str(), HELP_FINDER, 0));
  auto got = runs(2);
  ASSERT_EQ(got.size(), 2u);
  // The viewer gets a Linux path with the spelling on disk, rondisk.HLP, although the first
  // request said rondisk.hlp.
  EXPECT_EQ(got[0], (std::vector<std::string>{(dir_ / "program" / "rondisk.HLP").string()}));
  // Both runs carry the same argument, so it does not matter which one reached the log first.
  EXPECT_EQ(got[1], got[0]);
}

}  // namespace
