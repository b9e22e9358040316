// A registry file that cannot be written, or does not parse: reads go on, changes fail,
// and nothing the user has is overwritten.
#include "registry_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/tempfiles.h"

namespace {

class UnwritableTest : public RegistryTest {
 protected:
  // What was there stays readable; every change is refused and leaves no trace in memory.
  void expectChangesRefused() {
    HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
    EXPECT_EQ(query(key, "Color"), (Read{REG_SZ, "BLUE\0"_b}));
    EXPECT_EQ(setString(key, "Color", "PINK"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(setString(key, "Tray", "YES"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(query(key, "Color"), (Read{REG_SZ, "BLUE\0"_b}));
    EXPECT_EQ(query(key, "Tray"), std::nullopt);

    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "Rondisk\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(rd::registry::keyExists("HKLM\\SOFTWARE\\Kelmora\\Rondisk"));
    // Opening what exists is no change.
    HKEY existing = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
    RegCloseKey(existing);
    RegCloseKey(key);
  }

  void writeSettings() {
    writeFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora]\n\"Color\"=\"BLUE\"\n\n");
  }

  static bool permissionsBind() { return geteuid() != 0; }
};

TEST_F(UnwritableTest, RegistryPathIsADirectory) {
  writeSettings();
  ASSERT_TRUE(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora", "Color"));
  // The file turns into a directory while the program runs.
  fs::remove(file_);
  ASSERT_TRUE(fs::create_directory(file_));

  expectChangesRefused();
  EXPECT_TRUE(fs::is_empty(file_));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file left";

  // A directory there from the start reads as an empty registry that takes no change.
  rd::registry::reset();
  EXPECT_TRUE(rd::registry::keyExists("HKLM\\SOFTWARE"));
  EXPECT_EQ(rd::registry::put("HKLM\\SOFTWARE\\Kelmora", "Color", REG_SZ, "BLUE\0"_b), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(rd::registry::keyExists("HKLM\\SOFTWARE\\Kelmora"));
}

// No write bit: read-only, for root as well.
TEST_F(UnwritableTest, ReadOnlyFile) {
  writeSettings();
  std::string before = fileText();
  fs::permissions(file_, fs::perms::owner_read);

  expectChangesRefused();
  EXPECT_EQ(fileText(), before);

  // Writable again: changes go through, and none of the refused ones come back.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(rd::registry::put("HKLM\\SOFTWARE\\Kelmora", "Splash", REG_SZ, "NO\0"_b), ERROR_SUCCESS);
  rd::registry::reset();
  EXPECT_TRUE(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora", "Splash"));
  EXPECT_FALSE(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora", "Tray"));
  EXPECT_EQ(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora", "Color")->data, "BLUE\0"_b);
}

TEST_F(UnwritableTest, ReadOnlyFolder) {
  if (!permissionsBind()) GTEST_SKIP() << "running as root: a read-only folder is still writable";
  writeSettings();
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  expectChangesRefused();
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A writer killed before its rename leaves its temporary file; the next write removes it,
// and leaves those that a live writer holds and those of other hosts.
TEST_F(RegistryTest, TemporaryFilesOfGoneWritersAreRemoved) {
  writeFile("REGEDIT4\n\n");
  const auto hoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  rd::tempfiles::Created live = rd::tempfiles::create(dir_, ".registry.reg", ".tmp");
  ASSERT_GE(live.fd, 0);
  ::close(live.fd);
  std::string gone = ".registry.reg." + rd::tempfiles::hostName() + ".2147483647.7-0.tmp";
  std::string elsewhere = ".registry.reg.another-host.2147483647.7-0.tmp";
  for (const std::string& name : {gone, elsewhere}) std::ofstream(dir_ / name) << "REGEDIT4\n";
  for (const fs::path& file : {live.path, dir_ / gone, dir_ / elsewhere}) fs::last_write_time(file, hoursAgo);

  EXPECT_EQ(rd::registry::put("HKLM\\SOFTWARE\\Kelmora", "Color", REG_SZ, "BLUE\0"_b), ERROR_SUCCESS);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected{".registry.reg.lock", live.path.filename().string(), elsewhere, "registry.reg"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

class BadFileTest : public RegistryTest {
 protected:
  static constexpr const char* kBad =
      "REGEDIT4\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\n"
      "\"Color\"=\"GREEN\"\n"
      "\"Tray\"=YES\n"
      "\"Splash\"=\"YES\"\n";
};

TEST_F(BadFileTest, IsNeverOverwrittenAndTakesChangesOnceMended) {
  writeFile(kBad);
  testing::internal::CaptureStderr();
  HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find(file_.string() + ":5"), std::string::npos) << warning;
  ASSERT_TRUE(rd::registry::fileProblem());
  EXPECT_NE(rd::registry::fileProblem()->find(file_.string() + ":5"), std::string::npos);

  // What comes before the bad line reads; nothing after it is guessed at.
  EXPECT_EQ(query(key, "Color"), (Read{REG_SZ, "GREEN\0"_b}));
  EXPECT_EQ(query(key, "Splash"), std::nullopt);
  EXPECT_TRUE(rd::registry::keyExists("HKLM\\SOFTWARE"));

  EXPECT_EQ(setString(key, "Color", "PINK"), ERROR_BADDB);
  EXPECT_EQ(rd::registry::put("HKCR\\cdafile", "", REG_SZ, "x\0"_b), ERROR_BADDB);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_BADDB);
  HKEY existing = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
  RegCloseKey(existing);
  rd::registry::deny("HKLM\\SOFTWARE\\Denied");
  EXPECT_EQ(fileText(), kBad);
  EXPECT_EQ(query(key, "Color"), (Read{REG_SZ, "GREEN\0"_b}));

  // Mended by hand while the program runs: the next change reads it and goes through.
  std::string mended = kBad;
  mended.replace(mended.find("YES\n"), 4, "\"YES\"\n");
  writeFile(mended);
  EXPECT_EQ(setString(key, "Color", "PINK"), ERROR_SUCCESS);
  EXPECT_EQ(rd::registry::fileProblem(), std::nullopt);
  EXPECT_EQ(query(key, "Splash"), (Read{REG_SZ, "YES\0"_b}));

  rd::registry::reset();
  HKEY reread = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  EXPECT_EQ(query(reread, "Color"), (Read{REG_SZ, "PINK\0"_b}));
  EXPECT_EQ(query(reread, "Tray"), (Read{REG_SZ, "YES\0"_b}));
  EXPECT_EQ(query(reread, "Splash"), (Read{REG_SZ, "YES\0"_b}));
  RegCloseKey(reread);
  RegCloseKey(key);
}

TEST_F(BadFileTest, StillBadAfterAnEditStaysUntouched) {
  writeFile(kBad);
  HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  std::string worse = std::string(kBad) + "garbage\n";
  writeFile(worse);
  EXPECT_EQ(setString(key, "Color", "PINK"), ERROR_BADDB);
  EXPECT_EQ(fileText(), worse);
  RegCloseKey(key);
}

TEST_F(BadFileTest, KeyGoneFromTheMendedFile) {
  writeFile(kBad);
  HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  writeFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n");
  EXPECT_EQ(rd::registry::put("HKLM\\SOFTWARE\\Other", "x", REG_SZ, "y\0"_b), ERROR_SUCCESS);
  EXPECT_EQ(setString(key, "Color", "PINK"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

}  // namespace
