// Making Rondisk the default CD player in its Settings and giving it back: the desktop's
// mimeapps.list names rondisk.desktop in between and is byte for byte as it was after
// (absent again if it was absent), and xdg-mime (the desktop's own reading) agrees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/base/environment.h"
#include "platform/registry/store.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "support/runplayer.h"

namespace fs = std::filesystem;

namespace {

fs::path mimeapps() { return fs::path(rd::environment().configHome) / "mimeapps.list"; }

std::optional<std::string> contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// What the desktop's xdg-mime answers for audio CDs.
std::string xdgDefault() {
  std::FILE* p = popen("xdg-mime query default x-content/audio-cdda 2>/dev/null", "r");
  if (!p) return "?";
  char buffer[256] = "";
  std::string out;
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The desktop's applications: ours and another player, both of which xdg-mime can start
// (its environment is the process's).
void installApplications() {
  fs::path apps = fs::path(rd::environment().configHome).parent_path() / "data" / "applications";
  setenv("XDG_DATA_HOME", apps.parent_path().c_str(), 1);
  setenv("XDG_DATA_DIRS", (apps.parent_path() / "none").c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
  for (const char* name : {"rondisk", "other"})
    write(apps / (std::string(name) + ".desktop"),
          "[Desktop Entry]\nType=Application\nName=" + std::string(name) +
              "\nExec=true %u\nMimeType=x-content/audio-cdda;\n");
}

// Another player's command, which Settings keeps and gives back.
void anotherPlayer() {
  std::string command = "C:\\Program Files\\Other\\OTHER.EXE /play %1";
  std::vector<BYTE> bytes(command.begin(), command.end());
  bytes.push_back(0);
  ASSERT_EQ(rd::registry::put("HKCR\\cdafile\\shell\\play\\command", "", REG_SZ, bytes), ERROR_SUCCESS);
}

// The Settings dialog, its default-player box clicked, OK.
std::vector<std::function<void(CPlayerDlg&)>> toggleDefault() {
  return {[](CPlayerDlg& dlg) { ::PostMessageA(dlg.m_hWnd, WM_SYSCOMMAND, IDM_OPTIONS, 0); },
          [](CPlayerDlg&) {
            HWND settings = rd::user::activeModal()->window;
            ASSERT_EQ(rd::user::windowName(settings), "settings");
            ASSERT_TRUE(rd::input::click(::GetDlgItem(settings, IDC_DEFAULT_PLAYER)));
            ASSERT_TRUE(rd::input::click(::GetDlgItem(settings, IDOK)));
          }};
}

struct Case {
  const char* name;
  std::optional<std::string> before;
  std::string answerBefore;  // xdg-mime's
};

TEST(DesktopAssociation, SettingsMakeRondiskTheDesktopsCdPlayerAndGiveItBack) {
  const Case cases[] = {
      {"no mimeapps.list", std::nullopt, "other.desktop"},
      {"another default",
       "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\nx-content/audio-cdda=other.desktop;\n",
       "other.desktop"},
      {"other defaults only, no line end", "[Default Applications]\ntext/plain=ed.desktop", "other.desktop"},
      {"an empty mimeapps.list", "", "other.desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto steps = toggleDefault();
    steps.push_back([](CPlayerDlg&) {
      auto made = contents(mimeapps());
      ASSERT_TRUE(made);
      EXPECT_NE(made->find("\nx-content/audio-cdda=rondisk.desktop;\n"), std::string::npos) << *made;
      EXPECT_EQ(xdgDefault(), "rondisk.desktop");
    });
    for (auto& step : toggleDefault()) steps.push_back(step);
    steps.push_back([&c](CPlayerDlg&) {
      EXPECT_EQ(contents(mimeapps()), c.before);
      EXPECT_EQ(xdgDefault(), c.answerBefore);
    });
    runPlayer(
        [&c] {
          installApplications();
          anotherPlayer();
          if (c.before) write(mimeapps(), *c.before);
          ASSERT_EQ(xdgDefault(), c.answerBefore);
        },
        steps);
  }
}

// A fresh profile: no play command under cdafile and nothing saved. Giving the association
// back still takes effect: the own command leaves the registry, mimeapps.list is as it was
// (the desktop's answer too), the kept handler goes, and Settings opens with the box cleared.
TEST(DesktopAssociation, OnAFreshProfileGivingItBackTakesEffect) {
  struct FreshCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no mimeapps.list
    bool configDir = true;              // the folder of mimeapps.list is there
    bool symlink = false;               // mimeapps.list links to a file elsewhere
  };
  const FreshCase cases[] = {
      {"a plain mimeapps.list", "[Default Applications]\nx-content/audio-cdda=other.desktop;\n"},
      {"no config folder", std::nullopt, false},
      {"CRLF without a last line end", "[Default Applications]\r\nx-content/audio-cdda=other.desktop;\r\ntext/plain=ed.desktop;"},
      {"two groups", "[Default Applications]\ntext/plain=ed.desktop;\n\n[Added Associations]\nx-content/audio-cdda=other.desktop;\n"},
      {"a symlinked mimeapps.list", "[Default Applications]\nx-content/audio-cdda=other.desktop;\n", true, true},
      {"made by the change", std::nullopt},
  };
  for (const FreshCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path linked;
    std::string answerBefore;
    auto steps = toggleDefault();
    steps.push_back([](CPlayerDlg&) { EXPECT_EQ(xdgDefault(), "rondisk.desktop"); });
    for (auto& step : toggleDefault()) steps.push_back(step);
    steps.push_back([&](CPlayerDlg& dlg) {
      fs::path file = c.symlink ? linked : mimeapps();
      EXPECT_EQ(contents(file), c.before);
      EXPECT_EQ(c.symlink, fs::is_symlink(mimeapps())) << "the link stays a link";
      EXPECT_EQ(xdgDefault(), answerBefore);
      EXPECT_FALSE(fs::exists(fs::path(rd::environment().configHome) / "rondisk" / "audio-cd-handler"));
      for (const char* key : {"HKCR\\cdafile\\shell\\play\\command", "HKCR\\AudioCD\\shell\\play\\command"}) {
        auto value = rd::registry::findValue(key, "");
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(std::string(value->data.begin(), value->data.end()), std::string(1, '\0')) << key << ": emptied";
      }
      ::PostMessageA(dlg.m_hWnd, WM_SYSCOMMAND, IDM_OPTIONS, 0);
    });
    steps.push_back([](CPlayerDlg&) {
      HWND settings = rd::user::activeModal()->window;
      ASSERT_EQ(rd::user::windowName(settings), "settings");
      EXPECT_EQ(rd::user::buttonCheck(::GetDlgItem(settings, IDC_DEFAULT_PLAYER)), BST_UNCHECKED);
      ASSERT_TRUE(rd::input::click(::GetDlgItem(settings, IDOK)));
    });
    runPlayer(
        [&] {
          installApplications();
          fs::path config = rd::environment().configHome;
          if (c.configDir) fs::create_directories(config);
          else fs::remove_all(config);
          if (c.symlink) {
            linked = config.parent_path() / "dotfiles" / "mimeapps.list";
            write(linked, *c.before);
            fs::create_symlink("../dotfiles/mimeapps.list", mimeapps());
          } else if (c.before) {
            write(mimeapps(), *c.before);
          }
          answerBefore = xdgDefault();
        },
        steps);
  }
}

// The handler given back later is kept first: where it cannot be kept, mimeapps.list
// stays as it was rather than lose the other player for good.
TEST(DesktopAssociation, AHandlerThatCannotBeKeptLeavesTheDesktopsDefault) {
  const std::string before = "[Default Applications]\nx-content/audio-cdda=other.desktop;\n";
  auto steps = toggleDefault();
  steps.push_back([&before](CPlayerDlg&) {
    EXPECT_EQ(contents(mimeapps()), before);
    EXPECT_EQ(xdgDefault(), "other.desktop");
  });
  runPlayer(
      [&before] {
        installApplications();
        anotherPlayer();
        write(mimeapps(), before);
        // A folder where the kept handler's file goes.
        fs::create_directories(fs::path(std::getenv("XDG_CONFIG_HOME")) / "rondisk" / "audio-cd-handler");
      },
      steps);
}

// A mimeapps.list that is no file of a sensible size (a FIFO no one writes to, a link to
// /dev/zero, a file of megabytes) once held Settings' OK for good or took gigabytes: it
// is left as it is, with a line that says why, and the player goes on.
TEST(DesktopAssociation, AMimeappsListThatIsNoFileIsLeftAlone) {
  struct Spoiled {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Spoiled cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"far too long",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         std::string line = "[Default Applications]\n" + std::string(1 << 20, '#') + "\n";
         for (int i = 0; i < 6; ++i) out << line;
       }},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat before {};
    auto steps = toggleDefault();
    steps.push_back([&before](CPlayerDlg&) {
      struct stat after {};
      ASSERT_EQ(lstat(mimeapps().c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "mimeapps.list was replaced";
      EXPECT_EQ(after.st_size, before.st_size);
      EXPECT_FALSE(fs::exists(fs::path(rd::environment().configHome) / "rondisk" / "audio-cd-handler"));
    });
    runPlayer(
        [&c, &before] {
          alarm(60);  // a bound: a player held in a read ends by the alarm and fails
          installApplications();
          anotherPlayer();
          fs::create_directories(mimeapps().parent_path());
          c.make(mimeapps());
          ASSERT_EQ(lstat(mimeapps().c_str(), &before), 0);
        },
        steps);
  }
}

}  // namespace
