// The audio CD association as the desktop sees it. The program's own command written as
// HKEY_CLASSES_ROOT\AudioCD\Shell\Play\Command makes rondisk.desktop the default handler
// of x-content/audio-cdda in the user's mimeapps.list, and the handler it replaced is
// kept in the platform's own file; another command written there, while mimeapps.list
// still names rondisk.desktop, gives that handler back (or takes the line away, if there
// was none). Nothing else written to the registry touches mimeapps.list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/api/types.h"
#include "platform/registry/names.h"

namespace rd::registry::association {

constexpr const char* kType = "x-content/audio-cdda";
constexpr const char* kDesktopId = "rondisk.desktop";

// $XDG_CONFIG_HOME/mimeapps.list, and where the replaced handler is kept.
std::filesystem::path mimeappsFile();
std::filesystem::path keptHandlerFile();

// After RegSetValueExA stored a value (outside the store's lock).
void valueWritten(const KeyPath& key, const std::string& name, DWORD type, const std::vector<BYTE>& data);

}  // namespace rd::registry::association
