// The player's own files put in place by someone else as FIFOs (registry.reg, cdplayer.ini):
// their open once waited for a writer for good. The player starts without them, leaves
// them as they are, and ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/environment.h"
#include "support/runplayer.h"

namespace {

bool isFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

TEST(FifoFiles, ThePlayerStartsAndEndsWhenItsFilesAreFifos) {
  for (const char* which : {"registry", "catalogue"}) {
    SCOPED_TRACE(which);
    auto path = [which] {
      return std::string(which) == std::string("registry") ? rd::environment().registry
                                                           : rd::environment().windowsDir + "/cdplayer.ini";
    };
    runPlayer(
        [&path] {
          alarm(60);  // a bound: a player held in an open() ends by the alarm and fails
          std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
          ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
        },
        {[&path](CPlayerDlg& dlg) {
          EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
          EXPECT_TRUE(isFifo(path())) << "the FIFO was replaced";
        }});
  }
}

}  // namespace
