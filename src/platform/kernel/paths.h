// The Windows-style name space on the Linux file system, as Wine does it: Z:\ is the
// Linux root, C:\WINDOWS the Windows directory. Names resolve without letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rd::paths {

constexpr const char* kWindowsDirName = "C:\\WINDOWS";

// Locations, from the environment (RONDISK_WINDIR, XDG_*), created on first use where the
// program writes into them.
std::filesystem::path windowsDir();
std::filesystem::path configDir();
std::filesystem::path cacheDir();
// Where the instance markers go: XDG_RUNTIME_DIR, else one folder private to the user on
// this machine, the same for every process: $TMPDIR (or /tmp)/rondisk-UID when it is
// the user's and closed to others, else runtime-HOST in the cache directory. Empty when
// neither can be had.
std::filesystem::path runtimeDir();

// A Windows-form name to the Linux path it stands for. Relative names are taken from the
// current directory. An existing entry that matches a component without letter case is
// used when the spelled one does not exist; the rest stays as spelled, so a new file is
// created as spelled. No value for a drive or form that has no Linux place.
std::optional<std::filesystem::path> toLinux(std::string_view windowsName);

// A Linux path in Windows form: inside the Windows directory as C:\WINDOWS\..., else Z:\...
std::string toWindows(const std::filesystem::path& linuxPath);

// The process's current directory, in Windows form.
std::string currentDirectory();
void setCurrentDirectory(const std::string& windowsForm);

// Forget cached locations (tests change the environment between cases).
void reset();

}  // namespace rd::paths
