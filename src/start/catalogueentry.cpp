/*
 * Turns a disc identity into a section name and reads two values from that section of an ini file.
 */
#include "start/catalogueentry.h"

#include "discinfo/DiscId.h"
#include "platform/winapi.h"

namespace rd::start {

rd::qt::DiscEntry catalogueEntry(const std::string& identity) {
  constexpr const char* kCatalogue = "C:\\WINDOWS\\cdplayer.ini";
  char section[16];
  FormatDiscId(identity.c_str(), section, sizeof section);
  DWORD lastError = GetLastError();
  auto read = [&](const char* key) {
    char value[256] = "";
    // A missing key gives an empty string, and a value over 255 characters is cut.
    GetPrivateProfileStringA(section, key, "", value, sizeof value, kCatalogue);
    return std::string(value);
  };
  rd::qt::DiscEntry entry{read("title"), read("artist")};
  SetLastError(lastError);
  return entry;
}

}  // namespace rd::start
