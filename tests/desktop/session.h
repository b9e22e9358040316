// The installed program's surroundings for the desktop tests: a private session bus, a
// temporary home with a disc image, the program started as a process there, and gdbus.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/imagegen.h"
#include "support/privatebus.h"

class DesktopSession {
 public:
  DesktopSession();  // with its own dbus-daemon
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  const std::filesystem::path& dir() const { return dir_.path(); }
  const std::string& busAddress() const { return bus_.address(); }
  bool hasBus() const { return !bus_.address().empty(); }

  // A disc of three tracks (4, 3 and 2 seconds) and its catalogue entry with the title
  // and artist given in code page 1252.
  cdiotest::Image writeDisc(const std::string& title, const std::string& artist);

  // Starts rondisk with the session's environment and `extra` (NAME=value); its standard
  // error goes to a file of its own.
  pid_t start(const std::vector<std::string>& extra = {}, const std::vector<std::string>& args = {});
  // Waits for the program to end (at most 30 s, then kills it); its exit code, or -1.
  int finish(pid_t pid);
  std::string errors(pid_t pid) const;

  // gdbus call on the player's object; the reply as gdbus prints it, or the error text.
  std::string call(const std::string& method, const std::vector<std::string>& args = {});
  std::string property(const std::string& name);
  // dbus-send, which sends the arguments (TYPE:VALUE) as given whatever the method takes.
  std::string send(const std::string& method, const std::vector<std::string>& args);
  // playerctl on the player; what it prints (its errors too).
  std::string playerctl(const std::vector<std::string>& args);

 private:
  cdiotest::TempDir dir_;
  testbus::PrivateBus bus_;
};

// Tries `done` until it holds, for at most 20 seconds.
bool eventually(const std::function<bool()>& done);
