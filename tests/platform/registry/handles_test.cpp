// Handles: each closes once, paths resolve without letter case, and a handle can do only
// what its rights allow.
#include "registry_fixture.h"

namespace {

// Checks what the registry calls do with handles. The fixture's create and open fail the test on
// an unexpected status, so refusals are provoked by calling the Reg functions directly. The
// store's own functions, such as keys, keyExists and findValue, then look past the handles to see
// whether a refused call changed something. Output handles often start as this value, which is
// refused as a handle: finding nullptr afterwards shows that the failed call cleared the variable.
const HKEY kBogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234));

TEST_F(RegistryTest, HandleClosesOnceAndPredefinedRootsAlways) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  // Writing and reading through a closed handle must fail with the same status as closing it
  // twice; the key itself still exists.
  EXPECT_EQ(setString(key, "Color", "GREEN"), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(key, "Color", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);

  // The predefined roots are constants, not handles given out by a call, so closing them succeeds
  // however often it is done and ends nothing.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_USERS}) {
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
  }
  // Still usable after being "closed".
  HKEY software = open(HKEY_LOCAL_MACHINE, "SOFTWARE");
  EXPECT_EQ(RegCloseKey(software), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HandlesNotHandedOutAreRefusedEverywhere) {
  HKEY result = kBogus;
  DWORD size = 0;
  for (HKEY bad : {kBogus, static_cast<HKEY>(nullptr), reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000005u))}) {
    SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(bad));
    EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(bad, "SOFTWARE", 0, KEY_READ, &result), ERROR_INVALID_HANDLE);
    // On the first pass result still holds kBogus, so nullptr here means the failed open wrote to
    // it.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(RegCreateKeyExA(bad, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(bad, "X", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setString(bad, "X", "y"), ERROR_INVALID_HANDLE);
  }
  // With a good handle and path, a missing place for the result is an error of its own kind, not a
  // handle error.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, SubKeyPaths) {
  // A fresh registry without any file already has HKLM\SOFTWARE.
  HKEY software = open(HKEY_LOCAL_MACHINE, "SOFTWARE");
  // The path counts from the handle, not from a root, and both missing levels are made in one
  // call.
  HKEY rondisk = create(software, "Kelmora\\Rondisk");
  ASSERT_EQ(setString(rondisk, "Color", "GREEN"), ERROR_SUCCESS);

  // A single backslash at the end is accepted. At the start, doubled, or alone it is refused, as
  // the loop further down shows.
  HKEY deep = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk\\");
  EXPECT_TRUE(query(deep, "Color"));

  // NULL and "" give a second handle to the same key, closed on its own.
  for (const char* same : {static_cast<const char*>(nullptr), ""}) {
    HKEY again = open(deep, same, KEY_READ);
    // A different handle value matters: were it the same one, closing it would close deep as well.
    EXPECT_NE(again, deep);
    EXPECT_EQ(query(again, "Color"), query(deep, "Color"));
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
  }
  // deep still works after the two other handles to its key were closed.
  EXPECT_TRUE(query(deep, "Color"));

  HKEY missing = kBogus;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Nothing", 0, KEY_READ, &missing),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // SOFTWARE exists below HKEY_LOCAL_MACHINE only; each root has a tree of its own.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "SOFTWARE", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);

  for (const char* bad : {"\\SOFTWARE", "SOFTWARE\\\\Kelmora", "\\"}) {
    // A malformed path is told apart from a missing key, which gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, bad, 0, KEY_READ, &missing), ERROR_INVALID_PARAMETER) << bad;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, bad, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &missing, nullptr),
              ERROR_INVALID_PARAMETER)
        << bad;
  }
  // Exactly the keys made above: the refused creates left nothing behind, not even a key with an
  // empty name.
  EXPECT_EQ(rd::registry::keys(),
            (std::vector<std::string>{"HKLM\\SOFTWARE", "HKLM\\SOFTWARE\\Kelmora", "HKLM\\SOFTWARE\\Kelmora\\Rondisk"}));
  for (HKEY key : {software, rondisk, deep}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  DWORD disposition = 0;
  HKEY first = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  HKEY second = create(HKEY_LOCAL_MACHINE, "software\\KELMORA\\rondisk", KEY_ALL_ACCESS, &disposition);
  // Spelled differently in all three parts, the path still finds the existing key, so nothing new
  // is created.
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  ASSERT_EQ(setString(first, "Color", "GREEN"), ERROR_SUCCESS);
  // Written through the second handle as COLOR, this replaces the data of Color instead of adding
  // a value beside it.
  ASSERT_EQ(setString(second, "COLOR", "YELLOW"), ERROR_SUCCESS);
  EXPECT_EQ(query(first, "color"), (Read{REG_SZ, "YELLOW\0"_b}));

  // Runs once on the store in memory and once on the store read from the file. The size is
  // asserted because values[0] is used next; the assertion returns from the lambda only, not from
  // the test.
  auto check = [] {
    EXPECT_EQ(rd::registry::keys().back(), "HKLM\\SOFTWARE\\Kelmora\\Rondisk");
    auto values = rd::registry::values();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Color");
  };
  check();
  // The spelling survives the file.
  rd::registry::reset();
  check();
}

// One row of the table: the access a handle is opened with, and which of the three operations must
// then succeed.
struct Rights {
  REGSAM access;
  bool query, set, create;
};

TEST_F(RegistryTest, HandleRightsDecideWhatItMayDo) {
  HKEY setup = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
  ASSERT_EQ(setString(setup, "Old", "x"), ERROR_SUCCESS);
  // The single rights are tried apart from the combined ones. KEY_WRITE allows setting and
  // creating but not reading, so it is no superset of KEY_READ.
  const Rights table[] = {
      {KEY_READ, true, false, false},
      {KEY_QUERY_VALUE, true, false, false},
      {KEY_SET_VALUE, false, true, false},
      {KEY_CREATE_SUB_KEY, false, false, true},
      {KEY_WRITE, false, true, true},
      {KEY_ALL_ACCESS, true, true, true},
  };
  for (const Rights& r : table) {
    SCOPED_TRACE(r.access);
    HKEY key = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora", r.access);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Old", nullptr, nullptr, nullptr, &size),
              r.query ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);

    // The access number makes the name unique to the row. With a fixed name, a value or key left
    // by an earlier row would make a refused call look as if it had worked.
    std::string name = "New" + std::to_string(r.access);
    EXPECT_EQ(setString(key, name.c_str(), "y"), r.set ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    // Asks the store directly, since a handle with KEY_SET_VALUE alone could not read the value
    // back.
    EXPECT_EQ(rd::registry::findValue("HKLM\\SOFTWARE\\Kelmora", name).has_value(), r.set);

    HKEY sub = nullptr;
    // The right to create belongs to the parent handle. KEY_READ is only what the new handle may
    // do, and asking for so little does not help a parent without the right.
    EXPECT_EQ(RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
              r.create ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    EXPECT_EQ(rd::registry::keyExists("HKLM\\SOFTWARE\\Kelmora\\" + name), r.create);
    // Stays null when the create was refused, and then there is nothing to close.
    if (sub) RegCloseKey(sub);
    RegCloseKey(key);
  }
  RegCloseKey(setup);
}

TEST_F(RegistryTest, DeniedKeyOpensForReadingOnly) {
  HKEY kelmora = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora");
  RegCloseKey(kelmora);
  // Kelmora has to exist before this, as no new key can be made below SOFTWARE once it is denied.
  rd::registry::deny("HKLM\\SOFTWARE");

  HKEY key = kBogus;
  for (REGSAM write : {KEY_ALL_ACCESS, KEY_WRITE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY}) {
    // The denial was given for SOFTWARE and must hold for "software" too. It already strikes when
    // the key is opened for writing, not at the first write.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software", 0, write, &key), ERROR_ACCESS_DENIED) << write;
    EXPECT_EQ(key, nullptr);
    // Create on an existing key acts as an open, so it must not be a way around the denial.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, nullptr, 0, write, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED)
        << write;
  }
  // No new key below it either, whatever rights the new key would have had.
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_FALSE(rd::registry::keyExists("HKLM\\SOFTWARE\\Other"));

  HKEY readable = open(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ);
  // Reading goes on as before, both for the denied key and for the keys below it.
  HKEY child = open(readable, "Kelmora", KEY_READ);
  // A KEY_READ handle lacks the right to set values in any case, so this would be refused without
  // the denial as well.
  EXPECT_EQ(setString(readable, "X", "y"), ERROR_ACCESS_DENIED);
  RegCloseKey(child);
  RegCloseKey(readable);

  // A denied key that did not exist is there afterwards; the rest of the registry is untouched.
  rd::registry::deny("HKCR\\cdafile");
  // The denial was given with the short root name; the long name and other letter case lead to the
  // same key.
  EXPECT_TRUE(rd::registry::keyExists("HKEY_CLASSES_ROOT\\CDAFILE"));
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "cdafile", 0, KEY_ALL_ACCESS, &key), ERROR_ACCESS_DENIED);
  // Only cdafile is denied, so a new key beside it under the same root can be made and written.
  HKEY other = create(HKEY_CLASSES_ROOT, "AudioCD");
  EXPECT_EQ(setString(other, "x", "y"), ERROR_SUCCESS);
  RegCloseKey(other);
}

TEST_F(RegistryTest, DeniedRootHandleCannotWrite) {
  rd::registry::deny("HKCR");
  // A predefined root is used without being opened first, so there is no open call that could
  // refuse the access; the denial has to take effect on the write itself.
  EXPECT_EQ(setString(HKEY_CLASSES_ROOT, "x", "y"), ERROR_ACCESS_DENIED);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "cdafile", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  // Denying one root leaves the others writable.
  EXPECT_EQ(setString(HKEY_LOCAL_MACHINE, "x", "y"), ERROR_SUCCESS);
}

}  // namespace
