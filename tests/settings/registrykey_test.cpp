// CRegistryKey: the walk, the close-once rule, the shared buffer and the absent marker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/environment.h"
#include "platform/registry/store.h"
#include "settings/RegistryKey.h"

namespace {

// Each test runs on a registry store file of its own in a new temporary folder, so keys made by
// one test are not there for the next. TearDown puts the process-wide environment back before it
// removes the folder.
class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/rondisk-regkey-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    saved_ = rd::environment();
    rd::Environment e = saved_;
    e.registry = dir_ + "/registry.reg";
    rd::setEnvironment(e);
    // Reset follows the change of path here and comes before the change back in TearDown, so the
    // store is never reset while another test's path is set.
    rd::registry::reset();
  }
  void TearDown() override {
    rd::registry::reset();
    rd::setEnvironment(saved_);
    std::filesystem::remove_all(dir_);
  }
  // SOFTWARE is opened with FALSE and so has to exist, while the two keys below it are made when
  // missing. The results are ignored because a failed step makes the later ones fail too.
  static void walkToSettings(CRegistryKey& reg) {
    reg.SetRoot(HKEY_LOCAL_MACHINE);
    reg.OpenSubKey("SOFTWARE", FALSE);
    reg.OpenSubKey("Kelmora", TRUE);
    reg.OpenSubKey("Rondisk", TRUE);
  }
  std::string dir_;
  rd::Environment saved_;
};

TEST_F(RegistryKeyTest, SettingsWalkCreatesTheKeyAndStoresTextsWithTheirZero) {
  {
    // The inner scope destroys the key object before the handle count at the end is taken.
    CRegistryKey reg;
    walkToSettings(reg);
    EXPECT_TRUE(reg.SetString("Color", "YELLOW"));
    EXPECT_STREQ(reg.QueryString("Color"), "YELLOW");
    EXPECT_TRUE(reg.SetString("Tray", "NO"));
  }
  EXPECT_TRUE(rd::registry::keyExists("HKLM\\SOFTWARE\\Kelmora\\Rondisk"));
  // The stored size counts the closing zero: "YELLOW" is 6 + 1 = 7 bytes, "NO" is 2 + 1 = 3.
  EXPECT_EQ(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Color")->data.size(), 7u);
  EXPECT_EQ(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Tray")->data.size(), 3u);
  EXPECT_EQ(rd::registry::openHandles(), 0u);
}

TEST_F(RegistryKeyTest, ReadsThatFailGiveTheAbsentMarker) {
  // 300 bytes are too long to read, while the 255 letters and a zero below, 256 bytes, still come
  // back whole.
  rd::registry::put("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Long", REG_SZ, std::vector<BYTE>(300, 'x'));
  std::vector<BYTE> fits(255, 'y');
  fits.push_back(0);
  rd::registry::put("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "Fits", REG_SZ, fits);
  // Stored without a closing zero, so the read has to end the text itself.
  rd::registry::put("HKLM\\SOFTWARE\\Kelmora\\Rondisk", "NoZero", REG_SZ, {'a', 'b'});
  CRegistryKey reg;
  walkToSettings(reg);
  EXPECT_TRUE(CRegistryKey::IsAbsent(reg.QueryString("Missing")));
  EXPECT_TRUE(CRegistryKey::IsAbsent(reg.QueryString("")));  // a default value never set
  EXPECT_TRUE(CRegistryKey::IsAbsent(reg.QueryString("Long")));
  EXPECT_EQ(std::string(reg.QueryString("Fits")), std::string(255, 'y'));
  EXPECT_STREQ(reg.QueryString("NoZero"), "ab");
  // Absent reads as the text "ERROR", which matches nothing a caller compares with.
  EXPECT_STREQ(reg.QueryString("Missing"), "ERROR");
}

TEST_F(RegistryKeyTest, EachHandleIsClosedOnceOverTwoWalksWithCloseBetween) {
  {
    CRegistryKey reg;
    walkToSettings(reg);
    EXPECT_EQ(rd::registry::openHandles(), 1u);  // only the deepest key of a walk is open
    reg.Close();
    EXPECT_EQ(rd::registry::openHandles(), 0u);
    // The same object walks again after Close, and its destructor must then close only the second
    // walk's key.
    reg.SetRoot(HKEY_CLASSES_ROOT);
    reg.OpenSubKey("cdafile", TRUE);
    reg.OpenSubKey("DefaultIcon", TRUE);
    EXPECT_EQ(rd::registry::openHandles(), 1u);
  }
  EXPECT_EQ(rd::registry::openHandles(), 0u);
}

TEST_F(RegistryKeyTest, AWalkStopsAtItsFirstFailedStep) {
  CRegistryKey reg;
  reg.SetRoot(HKEY_CLASSES_ROOT);
  // Nothing made cdafile in this fresh store and FALSE does not create it, so the walk ends here.
  // If the next step went on from the root, its TRUE would create DefaultIcon directly under HKCR,
  // which the checks below rule out.
  EXPECT_FALSE(reg.OpenSubKey("cdafile", FALSE));
  EXPECT_FALSE(reg.OpenSubKey("DefaultIcon", TRUE));
  EXPECT_FALSE(reg.SetString("", "icon"));
  EXPECT_TRUE(CRegistryKey::IsAbsent(reg.QueryString("")));
  EXPECT_FALSE(rd::registry::keyExists("HKCR\\DefaultIcon"));
  EXPECT_FALSE(rd::registry::findValue("HKCR", "").has_value());
  // A new walk starts afresh.
  reg.SetRoot(HKEY_CLASSES_ROOT);
  EXPECT_TRUE(reg.OpenSubKey("cdafile", TRUE));
}

TEST_F(RegistryKeyTest, ADeniedSoftwareKeyCreatesNothingBelowTheRoot) {
  // With SOFTWARE refused, the two creating steps of the walk must not fall back to HKLM and make
  // Kelmora there.
  rd::registry::deny("HKLM\\SOFTWARE");
  {
    CRegistryKey reg;
    walkToSettings(reg);
    EXPECT_FALSE(reg.SetString("Color", "GREEN"));
  }
  EXPECT_FALSE(rd::registry::keyExists("HKLM\\Kelmora"));
  EXPECT_FALSE(rd::registry::keyExists("HKLM\\SOFTWARE\\Kelmora"));
  EXPECT_EQ(rd::registry::openHandles(), 0u);
}

}  // namespace
