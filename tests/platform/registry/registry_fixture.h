// Each test gets its own registry file in a fresh directory and an empty store.
#pragma once

#include "platform/api/kernel.h"
#include "platform/api/registry.h"
#include "platform/base/environment.h"
#include "platform/registry/store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Gives each test a registry of its own: SetUp makes a temporary directory, points the environment
// at a file in it and resets the store, so that the store reads that file and no other. The order
// matters, since reset() only helps once the new path is set, and the old environment must be
// saved before it is changed. TearDown forgets the store first, then restores the environment and
// removes the directory. The static helpers wrap the registry calls for tests in which success is
// expected.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "rd-registry-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and pattern holds the
    // real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "registry.reg";
    saved_ = rd::environment();
    useRegistryFile(file_);
    rd::registry::reset();
  }

  void TearDown() override {
    rd::registry::reset();
    rd::setEnvironment(saved_);
    std::error_code ec;
    // Puts the owner's rights back in case a test took them away, as the directory could not be
    // emptied otherwise. Errors go to ec, so cleaning up does not throw.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // RONDISK_REGISTRY; empty, the configuration directory's file.
  static void useRegistryFile(const fs::path& file) {
    rd::setVariable(&rd::Environment::registry, file.string());
  }

  static HKEY create(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                     disposition);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(status, ERROR_SUCCESS) << "creating " << path;
    return key;
  }

  static HKEY open(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(parent, path, 0, access, &key), ERROR_SUCCESS) << "opening " << path;
    return key;
  }

  static std::vector<BYTE> bytes(const std::string& text) { return {text.begin(), text.end()}; }

  // REG_SZ the way the program writes it: the text and its terminating zero.
  static LSTATUS setString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }

  // Adds no terminating zero, so a test can store a REG_SZ without one.
  static LSTATUS setBytes(HKEY key, const char* name, DWORD type, const std::vector<BYTE>& data) {
    return RegSetValueExA(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }

  struct Read {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const Read&) const = default;
  };

  // The value's type and bytes, read with a buffer of exactly the size the registry gives.
  static std::optional<Read> query(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    Read read{type, std::vector<BYTE>(size)};
    // Goes in as the buffer's size and comes out as the number of bytes delivered, so size keeps
    // the first answer for comparison.
    DWORD got = size;
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, read.data.data(), &got), ERROR_SUCCESS);
    EXPECT_EQ(got, size);
    return read;
  }

  std::string fileText() const {
    // A missing file reads as an empty text here, not as an error.
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void writeFile(const std::string& text) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << text;
  }

  rd::Environment saved_;
  fs::path dir_;
  fs::path file_;
};

// The size comes from the literal, so zeros inside are kept and the compiler's own closing zero is
// left out: "AB\0CD"_b has 5 bytes, and a terminated text needs its \0 written out.
inline std::vector<BYTE> operator""_b(const char* text, std::size_t size) {
  return std::vector<BYTE>(text, text + size);
}
