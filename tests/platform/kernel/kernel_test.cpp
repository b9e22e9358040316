// The kernel stand-ins: the Windows-style name space and the instance marker.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/diag.h"
#include "platform/base/environment.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/commandline.h"
#include "platform/kernel/paths.h"
#include "platform/winapi.h"

namespace fs = std::filesystem;

namespace {

// Whether another process (with its own environment, if given) finds the named marker taken.
bool takenForAnotherProcess(const char* name, std::optional<rd::Environment> environment = std::nullopt) {
  pid_t child = fork();
  if (child == 0) {
    if (environment) rd::setEnvironment(*environment);
    CreateMutexA(nullptr, FALSE, name);
    _exit(GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  return out;
}

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/rondisk-kernel-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    saved_ = rd::environment();
    rd::Environment e = saved_;
    e.windowsDir = (dir_ / "windows").string();
    e.runtimeDir = (dir_ / "run").string();
    rd::setEnvironment(e);
    mkdir((dir_ / "run").c_str(), 0700);
    rd::paths::reset();
  }
  void TearDown() override {
    rd::setEnvironment(saved_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  rd::Environment saved_;
};

// Each listed variable is read into its own field, and what the process's environment
// says later is not seen until the environment is read again.
TEST_F(KernelTest, TheEnvironmentIsReadOnceIntoOneFieldPerVariable) {
  std::vector<std::string rd::Environment::*> fields;
  std::vector<std::pair<const rd::Variable*, std::optional<std::string>>> before;
  for (const rd::Variable& v : rd::variables()) {
    const char* old = std::getenv(v.name);
    before.emplace_back(&v, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(v.name, (std::string("/value/of/") + v.name).c_str(), 1);
  }
  rd::Environment read = rd::readEnvironment();
  EXPECT_EQ(rd::paths::windowsDir(), dir_ / "windows") << "the installed environment, not the process's now";
  for (const auto& [v, old] : before) {
    SCOPED_TRACE(v->name);
    if (v->field) {
      EXPECT_EQ(std::find(fields.begin(), fields.end(), v->field), fields.end()) << "a field another variable fills";
      fields.push_back(v->field);
      EXPECT_EQ(read.*v->field, std::string("/value/of/") + v->name);
    }
    old ? setenv(v->name, old->c_str(), 1) : unsetenv(v->name);
  }
  rd::setEnvironment(read);
  EXPECT_EQ(rd::paths::windowsDir(), fs::path("/value/of/RONDISK_WINDIR"));
}

TEST_F(KernelTest, WindowsNamesMapOntoTheFileSystem) {
  fs::create_directories(dir_ / "windows");
  fs::create_directories(dir_ / "Music" / "Album");
  std::ofstream(dir_ / "windows" / "CdPlayer.INI") << "";
  std::ofstream(dir_ / "Music" / "Album" / "Track05.cda") << "";
  std::string z = rd::paths::toWindows(dir_);
  struct Case {
    std::string windows;
    std::optional<fs::path> linux;
  };
  const Case cases[] = {
      {"C:\\WINDOWS\\cdplayer.ini", dir_ / "windows" / "CdPlayer.INI"},  // found without letter case
      {"c:\\windows\\new.ini", dir_ / "windows" / "new.ini"},            // a new file as spelled
      {"C:\\WINDOWS", dir_ / "windows"},
      {z + "\\music\\ALBUM\\track05.CDA", dir_ / "Music" / "Album" / "Track05.cda"},
      {"Z:\\", fs::path("/")},
      {"D:\\Track05.cda", std::nullopt},
      {"C:\\WINDOWSX\\a", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rd::paths::toLinux(c.windows), c.linux) << c.windows;
  EXPECT_EQ(rd::paths::toWindows(dir_ / "windows" / "a.ini"), "C:\\WINDOWS\\a.ini");
  EXPECT_EQ(rd::paths::toWindows("/"), "Z:\\");
  EXPECT_EQ(rd::paths::toWindows("/opt/rondisk/rondisk"), "Z:\\opt\\rondisk\\rondisk");
  // Relative names are taken from the current directory.
  rd::paths::setCurrentDirectory(z + "\\Music");
  EXPECT_EQ(rd::paths::toLinux("album\\track05.cda"), dir_ / "Music" / "Album" / "Track05.cda");
  char buffer[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetWindowsDirectoryA(buffer, 5), 11u);  // too small: the size needed
}

TEST_F(KernelTest, TheCommandLineTakesLinuxPathsInWindowsForm) {
  EXPECT_EQ(rd::paths::windowsCommandLine({"/media/cdrom/Track05.cda"}), "Z:\\media\\cdrom\\Track05.cda");
  EXPECT_EQ(rd::paths::windowsCommandLine({"D:\\Track05.cda"}), "D:\\Track05.cda");
  EXPECT_EQ(rd::paths::windowsCommandLine({"/media/my cd/Track01.cda"}), "\"Z:\\media\\my cd\\Track01.cda\"");
  EXPECT_EQ(rd::paths::windowsCommandLine({}), "");
  // Each argument stays one for a Windows program: empty ones and quotes included.
  EXPECT_EQ(rd::paths::windowsCommandLine({"a", "", "b"}), "a \"\" b");
  EXPECT_EQ(rd::paths::windowsCommandLine({"say \"hi\"", "x\\"}), "\"say \\\"hi\\\"\" x\\");
  EXPECT_EQ(rd::paths::windowsCommandLine({"a b\\"}), "\"a b\\\\\"");
}

// Without XDG_RUNTIME_DIR the marker goes to $TMPDIR/rondisk-UID when that folder is the
// user's alone; when it is not, to an abstract socket of the user's, with a notice: copies
// whose homes and caches differ (HOME=/nonexistent, XDG_CACHE_HOME of their own) still
// find each other, and a name bound by another user is not taken for a copy.
TEST_F(KernelTest, WithoutARuntimeDirectoryTheMarkerIsStillOnePerUser) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& shared)> spoil;  // what stands at the shared fallback
    bool usable;
  };
  auto withMode = [](mode_t mode) {
    return [mode](const fs::path& p) {
      mkdir(p.c_str(), 0700);
      chmod(p.c_str(), mode);
    };
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, true},
      {"open to everyone", withMode(0777), false},
      {"open to its group", withMode(0770), false},
      {"readable by its group", withMode(0750), false},
      {"a symbolic link",
       [](const fs::path& p) {
         fs::path real = p.string() + "-real";
         mkdir(real.c_str(), 0700);
         fs::create_directory_symlink(real, p);
       },
       false},
      {"another user's",
       [](const fs::path& p) {
         mkdir(p.c_str(), 0700);
         if (geteuid() == 0 && chown(p.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
       },
       geteuid() != 0},
  };
  std::vector<std::string> notices;
  rd::setNotifier([&notices](const rd::Notice& notice) {
    notices.push_back(notice.line());
    return true;
  });
  rd::Environment e = rd::environment();
  e.runtimeDir.clear();
  e.cacheHome.clear();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path base = dir_ / ("case" + std::to_string(n));
    // The abstract socket's name is the machine's: one of this test's own.
    std::string name = "Rondisk3-test-" + std::to_string(getpid()) + "-" + std::to_string(n++);
    fs::create_directories(base / "tmp");
    fs::create_directories(base / "home");
    e.tmpDir = (base / "tmp").string();
    e.home = (base / "home").string();
    rd::setEnvironment(e);
    fs::path shared = base / "tmp" / ("rondisk-" + std::to_string(getuid()));
    c.spoil(shared);
    std::vector<std::string> before = namesIn(base / "tmp");

    fs::path chosen = rd::paths::runtimeDir();
    EXPECT_EQ(chosen, c.usable ? shared : fs::path());
    EXPECT_EQ(rd::paths::runtimeDir(), chosen) << "the same place for every call";
    if (c.usable) {
      struct stat st {};
      ASSERT_EQ(lstat(chosen.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }

    HANDLE first = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(rd::kernel::holdsNewNamedMutex());
    rd::Environment elsewhere = e;
    elsewhere.home = "/nonexistent";
    elsewhere.cacheHome = (base / "other-cache").string();
    EXPECT_TRUE(takenForAnotherProcess(name.c_str(), elsewhere)) << "another copy saw no marker";
    CloseHandle(first);
    EXPECT_FALSE(takenForAnotherProcess(name.c_str(), elsewhere)) << "the marker stayed after its handle";

    if (!c.usable) {
      EXPECT_EQ(namesIn(base / "tmp"), before) << "a folder was made beside the one that could not be used";
      ASSERT_FALSE(notices.empty()) << "no word that the copies are kept apart another way";
      EXPECT_NE(notices.front().find("rondisk-" + std::to_string(getuid())), std::string::npos) << notices.front();
    }
  }

  // Another user who binds the socket first is no copy of this user's: the player runs.
  if (geteuid() == 0) {
    std::string name = "Rondisk3-test-" + std::to_string(getpid()) + "-squatted";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t squatter = fork();
    if (squatter == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
      // Bound under the name root's copies use.
      rd::Environment as = e;
      rd::setEnvironment(as);
      std::string id = "rondisk-0-" + name;
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, id.data(), id.size());
      if (bind(fd, reinterpret_cast<sockaddr*>(&address),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + id.size())) != 0 ||
          listen(fd, 4) != 0)
        _exit(1);
      char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other user could not bind the name";
    close(ready[0]);
    HANDLE h = CreateMutexA(nullptr, FALSE, name.c_str());
    EXPECT_EQ(h, nullptr);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "another user's socket kept the player from starting";
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
    EXPECT_NE(notices.back().find("another user"), std::string::npos) << notices.back();
  }
  rd::setNotifier(nullptr);
}

TEST_F(KernelTest, TheNamedMarkerIsTakenOnceAndDiesWithItsProcess) {
  HANDLE first = CreateMutexA(nullptr, FALSE, "Rondisk3");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutexA(nullptr, FALSE, "Rondisk3");
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Another process sees it taken too.
  EXPECT_TRUE(takenForAnotherProcess("Rondisk3"));
  CloseHandle(second);
  CloseHandle(first);
  // A marker made by a process that ended is gone with it.
  pid_t child = fork();
  if (child == 0) {
    CreateMutexA(nullptr, FALSE, "Other");
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  HANDLE again = CreateMutexA(nullptr, FALSE, "Other");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(again);
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "../escape"), nullptr);
}

// The marker file goes with the handle that took it, or with its process at exit; a
// process forked from the holder leaves it alone when it ends.
TEST_F(KernelTest, TheMarkerFileGoesWithItsHolder) {
  fs::path marker = dir_ / "run" / "rondisk" / "Rondisk3.lock";
  HANDLE first = CreateMutexA(nullptr, FALSE, "Rondisk3");
  ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(marker));
  HANDLE second = CreateMutexA(nullptr, FALSE, "Rondisk3");
  CloseHandle(second);
  EXPECT_TRUE(fs::exists(marker)) << "a handle that found it taken removed it";
  pid_t child = fork();
  if (child == 0) exit(0);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(fs::exists(marker)) << "a forked child's exit removed its parent's marker";
  EXPECT_TRUE(takenForAnotherProcess("Rondisk3"));
  CloseHandle(first);
  EXPECT_FALSE(fs::exists(marker));

  child = fork();
  if (child == 0) {
    CreateMutexA(nullptr, FALSE, "Rondisk3");
    exit(GetLastError() == ERROR_SUCCESS && fs::exists(marker) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not take the marker";
  EXPECT_FALSE(fs::exists(marker)) << "a process that ended left its marker";
}

// Copies starting and ending at once: a copy may lock a marker file just as its holder
// removes it, and must not count as a holder then, or two would hold the mutex together.
TEST_F(KernelTest, OneHolderAtATimeWhileMarkersComeAndGo) {
  fs::path held = dir_ / "held";  // made by the holder: a second holder at once cannot
  std::vector<pid_t> children;
  for (int c = 0; c < 4; ++c) {
    pid_t child = fork();
    if (child == 0) {
      int taken = 0;
      for (int i = 0; i < 10000; ++i) {
        HANDLE h = CreateMutexA(nullptr, FALSE, "Rondisk3");
        if (GetLastError() == ERROR_SUCCESS) {
          if (mkdir(held.c_str(), 0700) != 0) _exit(2);
          ++taken;
          sched_yield();  // the others meanwhile open the marker file
          rmdir(held.c_str());
        }
        CloseHandle(h);
      }
      _exit(taken > 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "two processes held the mutex at once";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a process never got the mutex";
  }
  EXPECT_FALSE(fs::exists(dir_ / "run" / "rondisk" / "Rondisk3.lock"));
}

}  // namespace
