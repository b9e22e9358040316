// The registry store seen from outside the Reg* functions: what the scenario runner sets
// up before a start and prints afterwards, and what tests use to start again.
// Key paths are written with the root shortened (HKLM\SOFTWARE\Kelmora\Rondisk; the long
// root names are accepted too) and match without letter case.
#pragma once

#include "platform/api/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rd::registry {

struct ValueEntry {
  std::string key;   // the key's path with its names as created
  std::string name;  // as first written; empty for the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Every key below the roots, sorted by path without letter case, so that a key comes
// right before its sub-keys. The roots themselves are not listed.
std::vector<std::string> keys();
// Every value, keys in the order of keys(), a key's values by name without letter case
// (the default value first).
std::vector<ValueEntry> values();

bool keyExists(const std::string& path);
// `name` empty for the default value.
std::optional<ValueEntry> findValue(const std::string& keyPath, const std::string& name);

// Stores a value as RegSetValueExA does, creating the missing keys of `keyPath` first,
// with no event lines. Returns the status such a call would.
LSTATUS put(const std::string& keyPath, const std::string& name, DWORD type, std::vector<BYTE> data);

// The key (created if missing) exists but cannot be opened with any write right, as for
// a user without rights to it. Sub-keys cannot be created below it either.
void deny(const std::string& path);

// The file in use, and why it cannot be used (file, line and reason), if it cannot.
std::filesystem::path file();
std::optional<std::string> fileProblem();

// Handles opened by RegOpenKeyExA / RegCreateKeyExA and not yet closed.
std::size_t openHandles();

// Forgets the store, its open handles and denied keys; the next use reads the file again,
// from RONDISK_REGISTRY as it is then.
void reset();

}  // namespace rd::registry
