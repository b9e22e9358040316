// The Windows-style name space on the Linux file system, as Wine does it: Z:\ is the
// Linux root, C:\WINDOWS the Windows directory. Names resolve without letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rd::paths {

constexpr const char* kWindowsDirName = "C:\\WINDOWS";

// Locations, from the environment (RONDISK_WINDIR, XDG_*, HOME, else the home that the
// password database gives), created on first use where the program writes into them.
std::filesystem::path windowsDir();
std::filesystem::path configDir();
std::filesystem::path cacheDir();
// Where the instance markers go: XDG_RUNTIME_DIR, else the one folder of the user's on
// this machine that every process finds alike, sharedRuntimeDir(), when it is the user's
// and closed to others. Empty when neither can be had.
std::filesystem::path runtimeDir();
// $TMPDIR (or /tmp)/rondisk-UID.
std::filesystem::path sharedRuntimeDir();

// Whether `dir` is a folder of this user's, closed to others (made 0700, with its parents,
// when missing): no symbolic link, the user's own; one open to others is closed now, and
// `wasWritable` tells that others could write into it until then, so that nothing found
// in it can be trusted. Files the program generates go only into such a folder.
bool ownDirectory(const std::filesystem::path& dir, bool& wasWritable);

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
