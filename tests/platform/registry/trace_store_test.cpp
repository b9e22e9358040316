// Event lines for accepted changes, and the store as the scenario runner sees it.
#include "platform/base/trace.h"
#include "registry_fixture.h"

namespace {

// Collects the event lines that registry calls emit, while the plain RegistryTest cases below use
// the store by path, without handles. The listener is set after the base SetUp, so its reset is
// not recorded, and removed before the base TearDown, because it captures this. take() hands over
// the lines and empties the list, so each check sees only what happened since the one before.
class TraceTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    rd::trace::setListener([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    rd::trace::setListener(nullptr);
    RegistryTest::TearDown();
  }
  std::vector<std::string> take() { return std::exchange(lines_, {}); }
  std::vector<std::string> lines_;
};

using Lines = std::vector<std::string>;

TEST_F(TraceTest, CreateAndWriteLinesForAcceptedChangesOnly) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  // One line per key made, parent first. SOFTWARE has no line because it exists from the start.
  EXPECT_EQ(take(), (Lines{"reg create HKLM\\SOFTWARE\\Kelmora", "reg create HKLM\\SOFTWARE\\Kelmora\\Rondisk"}));
  HKEY again = create(HKEY_LOCAL_MACHINE, "software\\kelmora\\RONDISK");
  HKEY opened = open(HKEY_LOCAL_MACHINE, "Software\\Kelmora\\Rondisk");
  // Creating a key that exists and opening one change nothing, so they leave no line.
  EXPECT_EQ(take(), Lines{});

  // The key as it was created, whatever the spelling of the handle's path.
  ASSERT_EQ(setString(again, "Color", "YELLOW"), ERROR_SUCCESS);
  ASSERT_EQ(setString(opened, nullptr, ""), ERROR_SUCCESS);
  ASSERT_EQ(setBytes(key, "Raw", REG_BINARY, "AB\0CD"_b), ERROR_SUCCESS);
  // The count is of stored bytes: YELLOW has 6 letters and a zero, 7 in all, and the empty text
  // still has 1. Raw is shown only up to its first zero, "AB", though all 5 bytes count. A null
  // name appears as @.
  EXPECT_EQ(take(), (Lines{"reg write HKLM\\SOFTWARE\\Kelmora\\Rondisk Color \"YELLOW\" (7 bytes)",
                           "reg write HKLM\\SOFTWARE\\Kelmora\\Rondisk @ \"\" (1 bytes)",
                           "reg write HKLM\\SOFTWARE\\Kelmora\\Rondisk Raw \"AB\" (5 bytes)"}));

  HKEY readOnly = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora", KEY_READ);
  EXPECT_EQ(setString(readOnly, "x", "y"), ERROR_ACCESS_DENIED);
  rd::registry::deny("HKCR");
  HKEY refused = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "cdafile", 0, nullptr, 0, KEY_READ, nullptr, &refused, nullptr),
            ERROR_ACCESS_DENIED);
  // put succeeds and makes a key, yet leaves no line: the trace is for changes made through the
  // registry calls.
  EXPECT_EQ(rd::registry::put("HKLM\\SOFTWARE\\Quiet", "x", REG_SZ, "y\0"_b), ERROR_SUCCESS);
  EXPECT_EQ(take(), Lines{});

  for (HKEY h : {key, again, opened, readOnly}) RegCloseKey(h);
}

TEST_F(RegistryTest, StoreListsKeysAndValuesInSortedOrder) {
  // put makes the missing keys of a path itself and takes short and long root names alike.
  for (const char* path : {"HKLM\\SOFTWARE\\b", "HKCR\\x", "HKLM\\SOFTWARE\\A\\c", "HKEY_LOCAL_MACHINE\\SOFTWARE\\a b"})
    ASSERT_EQ(rd::registry::put(path, "Name", REG_SZ, "1\0"_b), ERROR_SUCCESS) << path;
  ASSERT_EQ(rd::registry::put("HKLM\\SOFTWARE\\b", "", REG_SZ, "default\0"_b), ERROR_SUCCESS);
  ASSERT_EQ(rd::registry::put("HKLM\\SOFTWARE\\b", "alpha", REG_DWORD, "\1\0\0\0"_b), ERROR_SUCCESS);

  // Sorted without letter case and level by level: A\c directly follows its parent A. Comparing
  // whole strings would put "a b" before it, as a blank sorts before a backslash.
  Lines expected{"HKCR\\x", "HKLM\\SOFTWARE", "HKLM\\SOFTWARE\\A", "HKLM\\SOFTWARE\\A\\c", "HKLM\\SOFTWARE\\a b",
                 "HKLM\\SOFTWARE\\b"};
  EXPECT_EQ(rd::registry::keys(), expected);

  Lines listed;
  for (const auto& v : rd::registry::values()) listed.push_back(v.key + "|" + v.name);
  // The default value has an empty name and so comes first. alpha precedes Name because case is
  // ignored; by byte value the capital N would win.
  EXPECT_EQ(listed, (Lines{"HKCR\\x|Name", "HKLM\\SOFTWARE\\A\\c|Name", "HKLM\\SOFTWARE\\a b|Name",
                           "HKLM\\SOFTWARE\\b|", "HKLM\\SOFTWARE\\b|alpha", "HKLM\\SOFTWARE\\b|Name"}));

  auto found = rd::registry::findValue("hkey_local_machine\\software\\B", "ALPHA");
  ASSERT_TRUE(found);
  // The result carries the spelling of the stored key and value, not the one asked for.
  EXPECT_EQ(found->key, "HKLM\\SOFTWARE\\b");
  EXPECT_EQ(found->name, "alpha");
  EXPECT_EQ(found->type, REG_DWORD);
  EXPECT_EQ(found->data, "\1\0\0\0"_b);
  EXPECT_FALSE(rd::registry::findValue("HKLM\\SOFTWARE\\b", "beta"));
  EXPECT_FALSE(rd::registry::findValue("HKLM\\SOFTWARE\\missing", "Name"));
  // Looking below an unknown root simply finds nothing, while put, which cannot do its work there,
  // reports ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(rd::registry::findValue("HKXX\\SOFTWARE", "Name"));
  // A root exists as a key although keys() does not list it.
  EXPECT_TRUE(rd::registry::keyExists("hklm"));
  EXPECT_FALSE(rd::registry::keyExists("HKCR\\y"));
  EXPECT_EQ(rd::registry::put("nowhere\\x", "a", REG_SZ, {}), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ResetForgetsHandlesAndReadsTheNewFile) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
  ASSERT_EQ(setString(key, "Color", "GREEN"), ERROR_SUCCESS);
  EXPECT_EQ(rd::registry::file(), file_);

  fs::path other = dir_ / "other.reg";
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // store reads it.
  std::ofstream(other) << "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\AudioCD]\n@=\"x\"\n";
  useRegistryFile(other);
  rd::registry::reset();
  // The handle was good until the reset; afterwards it is as unknown as one never given out.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(rd::registry::file(), other);
  // Nothing of Kelmora is carried over from the first file. HKLM\SOFTWARE is there although the
  // new file does not mention it.
  EXPECT_EQ(rd::registry::keys(), (Lines{"HKCR\\AudioCD", "HKLM\\SOFTWARE"}));

  // Without RONDISK_REGISTRY the file lives in the configuration directory.
  rd::Environment e = rd::environment();
  // The variable has to be empty for configHome to count; the fixture had set it.
  e.registry.clear();
  e.configHome = dir_.string();
  rd::setEnvironment(e);
  rd::registry::reset();
  EXPECT_EQ(rd::registry::file(), dir_ / "rondisk" / "registry.reg");
  EXPECT_EQ(rd::registry::put("HKLM\\SOFTWARE\\Kelmora", "x", REG_SZ, "y\0"_b), ERROR_SUCCESS);
  // The rondisk directory did not exist before, so the write had to make it along with the file.
  EXPECT_TRUE(fs::exists(dir_ / "rondisk" / "registry.reg"));
}

}  // namespace
