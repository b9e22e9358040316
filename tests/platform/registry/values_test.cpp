// Reading and writing values: sizes, short buffers, the default value, exact bytes.
#include "registry_fixture.h"

#include <cstring>

namespace {

// Sets registry values through the ANSI API and reads them back, comparing status, type, size and
// bytes. The tests share one open key, key_, which SetUp creates once the base fixture is ready
// and TearDown closes before the base fixture is torn down. One test also drops the in-memory
// store and opens the key again, so the same expectations are checked against what was saved.
class ValuesTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    key_ = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  }
  void TearDown() override {
    RegCloseKey(key_);
    RegistryTest::TearDown();
  }
  HKEY key_ = nullptr;
};

TEST_F(ValuesTest, SizeQueryAndShortBuffer) {
  ASSERT_EQ(setString(key_, "Color", "YELLOW"), ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExA(key_, "Color", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // The size counts the terminating zero: six letters and one zero make 7.
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(RegQueryValueExA(key_, "Color", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // One byte less than needed: the letters would fit but the zero would not. The call must fail
  // and still report the full 7.
  size = 6;
  EXPECT_EQ(RegQueryValueExA(key_, "Color", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(buffer[6], '#') << "a short buffer is never written past its size";

  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key_, "Color", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 7u);
  // Compares eight bytes, one more than the value has, so the last '#' shows that a successful
  // read also stops at the value's end.
  EXPECT_EQ(std::memcmp(buffer, "YELLOW\0#", 8), 0);

  // A buffer of exactly the value's size is enough; together with the 6 above this fixes the
  // boundary.
  size = 7;
  EXPECT_EQ(RegQueryValueExA(key_, "Color", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);

  EXPECT_EQ(RegQueryValueExA(key_, "Colour", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(key_, "Color", nullptr, &type, reinterpret_cast<BYTE*>(buffer), nullptr),
            ERROR_INVALID_PARAMETER);
  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueExA(key_, "Color", &reserved, &type, nullptr, &size), ERROR_INVALID_PARAMETER);
}

TEST_F(ValuesTest, NullAndEmptyNameAreTheDefaultValue) {
  EXPECT_EQ(query(key_, ""), std::nullopt);
  EXPECT_EQ(query(key_, nullptr), std::nullopt);
  ASSERT_EQ(setString(key_, nullptr, "default"), ERROR_SUCCESS);
  EXPECT_EQ(query(key_, ""), (Read{REG_SZ, "default\0"_b}));
  ASSERT_EQ(setString(key_, "", "again"), ERROR_SUCCESS);
  EXPECT_EQ(query(key_, nullptr), (Read{REG_SZ, "again\0"_b}));
  // "@" is an ordinary name, not the default value.
  EXPECT_EQ(query(key_, "@"), std::nullopt);
}

TEST_F(ValuesTest, TypeAndBytesAreKeptExactly) {
  // The type is only a label here: strings without a zero or with several, a two-byte REG_DWORD
  // and an unknown type number must all come back unaltered.
  const std::pair<DWORD, std::vector<BYTE>> table[] = {
      {REG_SZ, "no zero"_b},
      {REG_SZ, "two\0zeros\0"_b},
      {REG_SZ, {}},
      {REG_SZ, "\0"_b},
      {REG_EXPAND_SZ, "%WINDIR%\\x\0"_b},
      {REG_MULTI_SZ, "a\0b\0\0"_b},
      {REG_BINARY, "\0\xff\x80\x01"_b},
      {REG_DWORD, "\x2a\0\0\x80"_b},
      {REG_DWORD, "\x01\x02"_b},
      {REG_NONE, {}},
      {0x12345u, "odd type"_b},
  };
  for (std::size_t i = 0; i < std::size(table); ++i) {
    std::string name = "v" + std::to_string(i);
    ASSERT_EQ(setBytes(key_, name.c_str(), table[i].first, table[i].second), ERROR_SUCCESS);
  }
  // The same after the store is read back from its file.
  for (bool reread : {false, true}) {
    if (reread) {
      // The handle belongs to the store about to be reset, so it is closed first. key_ must then
      // be opened again, because the reads below and TearDown use it.
      RegCloseKey(key_);
      rd::registry::reset();
      key_ = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
    }
    for (std::size_t i = 0; i < std::size(table); ++i) {
      SCOPED_TRACE(testing::Message() << "value " << i << (reread ? " from the file" : ""));
      std::string name = "v" + std::to_string(i);
      EXPECT_EQ(query(key_, name.c_str()), (Read{table[i].first, table[i].second}));
    }
  }
}

TEST_F(ValuesTest, EmptyDataAndBadArguments) {
  EXPECT_EQ(RegSetValueExA(key_, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(query(key_, "Empty"), (Read{REG_BINARY, {}}));
  EXPECT_EQ(RegSetValueExA(key_, "Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  // The file's lines could not hold a name with a line break.
  EXPECT_EQ(setString(key_, "two\nlines", "x"), ERROR_INVALID_PARAMETER);
  // The refused call above must not leave a value behind.
  EXPECT_EQ(query(key_, "Bad"), std::nullopt);
}

}  // namespace
