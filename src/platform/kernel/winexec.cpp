// WinExec: a Windows-form command line starts a Linux program. The Windows directory's
// volume control stands for the desktop's own: RONDISK_VOLUME, else the first installed of
// the mixers and the desktops' sound settings. The program says nothing when it cannot
// start, so the platform tells the user once what to install.
#include <strings.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/api/kernel.h"
#include "platform/base/diag.h"
#include "platform/base/environment.h"
#include "platform/base/trace.h"
#include "platform/kernel/launch.h"
#include "platform/kernel/paths.h"

namespace {

constexpr UINT kStarted = 33;  // WinExec reports success as a value above 31

// The program part of a command line: a quoted path, or the text up to the first blank.
std::string programOf(const std::string& cmdLine, std::string* rest) {
  size_t i = 0;
  std::string program;
  if (!cmdLine.empty() && cmdLine[0] == '"') {
    size_t end = cmdLine.find('"', 1);
    program = cmdLine.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    i = end == std::string::npos ? cmdLine.size() : end + 1;
  } else {
    i = cmdLine.find(' ');
    program = cmdLine.substr(0, i);
    if (i == std::string::npos) i = cmdLine.size();
  }
  *rest = i < cmdLine.size() ? cmdLine.substr(i) : "";
  return program;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

const std::vector<std::vector<std::string>> kVolumeControls = {
    {"pavucontrol"},
    {"pwvucontrol"},
    {"gnome-control-center", "sound"},     // GNOME
    {"systemsettings", "kcm_pulseaudio"},  // KDE Plasma
    {"kcmshell5", "kcm_pulseaudio"},
    {"xfce4-mixer"},                       // XFCE
};

std::vector<std::string> volumeControl() {
  if (const std::string& v = rd::environment().volume; !v.empty()) return words(v);
  for (const auto& control : kVolumeControls)
    if (!rd::launch::firstInstalled({control.front()}).empty()) return control;
  return {};
}

bool startVolumeControl() {
  std::vector<std::string> argv = volumeControl();
  if (!argv.empty() && rd::launch::start(argv)) return true;
  if (const std::string& v = rd::environment().volume; !v.empty()) {
    rd::noticeOnce("volume:" + v, {"The volume control does not start: check RONDISK_VOLUME", "RONDISK_VOLUME=" + v});
    return false;
  }
  if (!argv.empty()) {
    rd::noticeOnce("volume:" + argv.front(), {"The volume control does not start", argv.front() + " is installed but did not start"});
    return false;
  }
  std::string tried;
  for (const auto& control : kVolumeControls) tried += (tried.empty() ? "" : ", ") + control.front();
  rd::noticeOnce("volume", {"No volume control installed: install pavucontrol", "none of " + tried + " is on PATH"});
  return false;
}

}  // namespace

UINT WinExec(LPCSTR cmdLine, UINT cmdShow) {
  std::string line = cmdLine ? cmdLine : "";
  if (rd::trace::enabled()) rd::trace::event("winexec " + rd::trace::quoted(line) + " show=" + std::to_string(cmdShow));
  std::string rest;
  std::string program = programOf(line, &rest);
  std::string volume = std::string(rd::paths::kWindowsDirName) + "\\SndVol32.Exe";
  if (strcasecmp(program.c_str(), volume.c_str()) == 0) return startVolumeControl() ? kStarted : ERROR_FILE_NOT_FOUND;
  std::vector<std::string> argv;
  if (auto path = rd::paths::toLinux(program)) {
    argv.push_back(path->string());
    for (auto& w : words(rest)) argv.push_back(w);
  }
  if (argv.empty() || !rd::launch::start(argv)) return ERROR_FILE_NOT_FOUND;
  return kStarted;
}
