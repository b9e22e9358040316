// The registry file shared with other writers: a second player at once, or the user's hand
// while the player runs. A write builds on what the file holds now, and no write that
// reported success is lost.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "registry_fixture.h"
#include "support/twoprocesses.h"

namespace {

constexpr const char* kSettings =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\n\"Color\"=\"GREEN\"\n\n";

struct HandEdit {
  const char* name;
  std::function<void(const fs::path&)> apply;
  const char* key;  // the value the edit made, which must still read after the write
  const char* value;
  std::vector<BYTE> data;
};

class RegistrySharing : public RegistryTest {
 public:
  // The file's bytes replaced in place, its modification time put back, as an editor that
  // keeps times does.
  static void rewriteInPlace(const fs::path& file, const std::string& text) {
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }
};

TEST_F(RegistrySharing, HandEditWhileRunningIsKeptByTheNextWrite) {
  const HandEdit edits[] = {
      {"a key added, the file grown",
       [](const fs::path& file) {
         std::ofstream(file, std::ios::binary | std::ios::trunc)
             << kSettings << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Added]\n\"By\"=\"hand\"\n";
       },
       "HKLM\\SOFTWARE\\Kelmora\\Added", "By", "hand\0"_b},
      {"a value changed in place at the same size, the times kept",
       [](const fs::path& file) {
         std::string text = kSettings;
         text.replace(text.find("GREEN"), 5, "BROWN");
         rewriteInPlace(file, text);
       },
       "HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Color", "BROWN\0"_b},
  };
  for (const HandEdit& edit : edits) {
    SCOPED_TRACE(edit.name);
    rd::registry::reset();
    writeFile(kSettings);
    HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
    ASSERT_EQ(query(key, "Color"), (Read{REG_SZ, "GREEN\0"_b}));

    edit.apply(file_);
    ASSERT_EQ(setString(key, "Tray", "YES"), ERROR_SUCCESS);
    RegCloseKey(key);

    for (bool fromFile : {false, true}) {
      if (fromFile) rd::registry::reset();
      auto edited = rd::registry::findValue(edit.key, edit.value);
      ASSERT_TRUE(edited) << fileText();
      EXPECT_EQ(edited->data, edit.data);
      EXPECT_TRUE(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Tray")) << fileText();
    }
  }
}

TEST_F(RegistrySharing, TwoProcessesWritingAtOnceLoseNoWrite) {
  constexpr int kValues = 200;
  writeFile(kSettings);
  bool allReported = rdtest::inTwoProcesses([](int writer) {
    rd::registry::reset();  // the child's copy of the store is the parent's
    std::string path = "SOFTWARE\\Kelmora\\Writer" + std::to_string(writer);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return false;
    bool ok = true;
    for (int i = 0; i < kValues && ok; ++i)
      ok = setString(key, ("value" + std::to_string(i)).c_str(), "x") == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
  });
  EXPECT_TRUE(allReported) << "a write failed";

  rd::registry::reset();
  std::size_t values[2] = {0, 0};
  for (const auto& v : rd::registry::values())
    for (int writer : {0, 1})
      if (v.key == "HKLM\\SOFTWARE\\Kelmora\\Writer" + std::to_string(writer)) ++values[writer];
  EXPECT_EQ(values[0], static_cast<std::size_t>(kValues));
  EXPECT_EQ(values[1], static_cast<std::size_t>(kValues));
  EXPECT_TRUE(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Color"));
}

}  // namespace
