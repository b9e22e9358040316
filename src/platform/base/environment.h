// The outside world as the process found it: the environment variables the platform
// reads, read once at the start (readEnvironment) and installed for every layer
// (setEnvironment), as Windows code sees the environment its process began with. An
// empty value is an unset variable. The scenario runner and the tests install their own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rd {

struct Environment {
  // The program's own settings.
  std::string drive;            // RONDISK_DRIVE
  std::string audio;            // RONDISK_AUDIO
  std::string windowsDir;       // RONDISK_WINDIR
  std::string registry;         // RONDISK_REGISTRY
  std::string volume;           // RONDISK_VOLUME
  std::string helpViewer;       // RONDISK_HELPVIEWER
  std::string libLog;           // RONDISK_LIBLOG
  std::string screenshot;       // RONDISK_SCREENSHOT
  std::string screenshotDelay;  // RONDISK_SCREENSHOT_DELAY
  // As the desktop sets them.
  std::string home;             // HOME
  std::string configHome;       // XDG_CONFIG_HOME
  std::string dataHome;         // XDG_DATA_HOME
  std::string cacheHome;        // XDG_CACHE_HOME
  std::string runtimeDir;       // XDG_RUNTIME_DIR
  std::string tmpDir;           // TMPDIR
  std::string display;          // DISPLAY
  std::string waylandDisplay;   // WAYLAND_DISPLAY
  std::string sessionType;      // XDG_SESSION_TYPE
  std::string qtPlatform;       // QT_QPA_PLATFORM
  std::string qtPluginPath;     // QT_QPA_PLATFORM_PLUGIN_PATH
  std::string path;             // PATH
};

// One variable of the list that --help prints and the README and the man page follow.
struct Variable {
  const char* name;
  std::string Environment::*field;  // null: read by a library, or only extended for one
  bool setting;                     // the program's own; else as the desktop sets it
  const char* meaning;
  const char* byDefault;            // what holds when it is unset; empty when nothing
};
std::span<const Variable> variables();

// Every field from the process's variables, now.
Environment readEnvironment();

// The installed environment; until one is installed, the process's as first asked.
const Environment& environment();
void setEnvironment(Environment environment);

// One value changed in the installed environment and in the process's, for the libraries
// and programs that read it there (Qt, the programs the player starts); empty unsets it.
void setVariable(std::string Environment::*field, const std::string& value);

// A variable for the libraries of this process only (the sound stream's name, which the
// sound server's ALSA plugin reads), set at the start before any thread runs: setenv is not
// safe while another thread reads the environment (glibc may free the array it walks). The
// programs the process starts get the variable as the process found it.
void setForThisProcess(const char* name, const std::string& value);
// A variable as the process found it, before setForThisProcess.
std::optional<std::string> foundValue(const char* name);
// The environment a program the process starts gets, "NAME=value" each.
std::vector<std::string> environmentForPrograms();

}  // namespace rd
