#include "support/emulateddrive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

EmulatedDrives::EmulatedDrives(const std::filesystem::path& dir) : control_(dir / "drives"), log_(dir / "drives.log") {
  set({});
  setenv("CDROMEMU_CONTROL", control_.c_str(), 1);
  setenv("CDROMEMU_LOG", log_.c_str(), 1);
}

EmulatedDrives::~EmulatedDrives() {
  unsetenv("CDROMEMU_CONTROL");
  unsetenv("CDROMEMU_LOG");
}

void EmulatedDrives::set(const std::vector<std::string>& lines) {
  std::filesystem::path next = control_.string() + ".new";
  {
    std::ofstream out(next, std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
  }
  std::filesystem::rename(next, control_);
}

bool EmulatedDrives::emulated(const std::string& device) {
  struct stat st {};
  return ::stat(device.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

std::vector<std::string> EmulatedDrives::log(std::size_t since) const {
  std::ifstream in(log_);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; std::getline(in, line); ++i)
    if (i >= since) lines.push_back(line);
  return lines;
}

std::vector<std::string> EmulatedDrives::requests(const std::string& device, const std::string& what,
                                                  std::size_t since) const {
  std::vector<std::string> found;
  std::string prefix = device + " " + what;
  for (const std::string& line : log(since))
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
  return found;
}

long valueOf(const std::string& line, const std::string& name) {
  std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return -1;
  return std::strtol(line.c_str() + at + name.size() + 2, nullptr, 10);
}

void preloadEmulator(const char* emulator, char** argv) {
  if (std::getenv("CDROMEMU_PRELOADED")) return;
  setenv("CDROMEMU_PRELOADED", "1", 1);
  std::string preload = emulator;
  if (const char* old = std::getenv("LD_PRELOAD"); old && *old) preload += std::string(":") + old;
  setenv("LD_PRELOAD", preload.c_str(), 1);
  std::string asan = "verify_asan_link_order=0";
  if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  execv("/proc/self/exe", argv);
  std::perror("cannot start the test again with the emulated drive");
  std::exit(1);
}
