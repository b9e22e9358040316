// Names in the registry: the predefined roots, key paths, letter case and access rights.
#pragma once

#include "platform/api/registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rd::registry {

enum class Root { LocalMachine, ClassesRoot, CurrentUser, Users };
inline constexpr Root kAllRoots[] = {Root::LocalMachine, Root::ClassesRoot, Root::CurrentUser, Root::Users};

std::string_view longName(Root root);   // HKEY_LOCAL_MACHINE
std::string_view shortName(Root root);  // HKLM
std::optional<Root> rootByName(std::string_view name);  // either form, any letter case
std::optional<Root> predefinedRoot(HKEY key);

// Key and value names compare by ASCII letter case only, whatever the bytes above 127.
std::string fold(std::string_view text);
bool equalNoCase(std::string_view a, std::string_view b);

// Names the file format can hold: no line breaks, and key names no longer than 255.
bool validKeyName(std::string_view name);
bool validValueName(std::string_view name);

// A sub-key argument split at its backslashes; NULL and "" give no names. One trailing
// backslash is tolerated; an empty name inside the path makes it invalid.
std::optional<std::vector<std::string>> splitSubKey(const char* subKey);

struct KeyPath {
  Root root = Root::LocalMachine;
  std::vector<std::string> names;
};

// "HKLM\SOFTWARE\Kelmora" or "HKEY_LOCAL_MACHINE\SOFTWARE\Kelmora".
std::optional<KeyPath> parseKeyPath(std::string_view path);
std::string displayPath(const KeyPath& path);
std::string foldedPath(const KeyPath& path);

// The rights a handle gets for `desired`, generic bits mapped to key rights.
REGSAM mapAccess(REGSAM desired, bool keyDenied);
bool wantsWrite(REGSAM access);

}  // namespace rd::registry
