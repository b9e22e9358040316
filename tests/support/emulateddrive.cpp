#include "support/emulateddrive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

EmulatedDrives::EmulatedDrives() {
  const char* control = std::getenv("CDROMEMU_CONTROL");
  const char* log = std::getenv("CDROMEMU_LOG");
  if (!control || !log) ADD_FAILURE() << "the emulated drive's files are not set: start the test with preloadEmulator";
  control_ = control ? control : "/nonexistent/drives";
  log_ = log ? log : "/nonexistent/drives.log";
  set({});
  std::ofstream(log_, std::ios::trunc);
}

EmulatedDrives::~EmulatedDrives() { set({}); }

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

namespace {
std::string folder;  // the emulator's files, removed at the exit
void removeFolder() {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
}  // namespace

void preloadEmulator(const char* emulator, char** argv) {
  if (const char* dir = std::getenv("CDROMEMU_PRELOADED")) {
    folder = dir;
    std::atexit(removeFolder);
    return;
  }
  char dir[] = "/tmp/cdromemu-XXXXXX";
  if (!mkdtemp(dir)) {
    std::perror("no folder for the emulated drive");
    std::exit(1);
  }
  setenv("CDROMEMU_PRELOADED", dir, 1);
  setenv("CDROMEMU_CONTROL", (std::string(dir) + "/drives").c_str(), 1);
  setenv("CDROMEMU_LOG", (std::string(dir) + "/drives.log").c_str(), 1);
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
