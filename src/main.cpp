// The process start: the Linux command line becomes the program's Windows one, the
// platform gets its screen and its drive, and the class library runs the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afx/app.h"
#include "platform/base/clock.h"
#include "platform/kernel/commandline.h"
#include "platform/kernel/paths.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/choice/choose.h"
#include "platform/user/screen.h"
#include "res/resources.h"
#ifdef RONDISK_HAVE_QT
#include "screens/qt/qtscreen.h"
#endif

namespace {

const char kUsage[] =
    "usage: rondisk [TRACKFILE]\n"
    "A small audio-CD player. TRACKFILE (such as /media/cdrom/Track05.cda) plays that track.\n"
    "\n"
    "Settings from the environment:\n"
    "  RONDISK_DRIVE      the drive: a device (/dev/sr0), a disc image (.cue/.toc/.nrg), or demo\n"
    "  RONDISK_AUDIO      the sound output: alsa (default), alsa:DEVICE, wav:FILE, or null\n"
    "  RONDISK_WINDIR     the Windows directory (default ~/.local/share/rondisk/windows)\n"
    "  RONDISK_REGISTRY   the registry file (default ~/.config/rondisk/registry.reg)\n"
    "  RONDISK_VOLUME     the volume control to start (default pavucontrol or pwvucontrol)\n"
    "  RONDISK_HELPVIEWER the help viewer (default rondisk-helpviewer beside rondisk)\n"
    "  RONDISK_LIBLOG     1: show the messages of libcdio and ALSA on standard error\n";

std::string ownWindowsPath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return rd::paths::toWindows(ec ? std::filesystem::path("/usr/bin/rondisk") : self);
}

std::unique_ptr<rd::Screen> makeScreen(int& argc, char** argv) {
#ifdef RONDISK_HAVE_QT
  std::string problem;
  auto screen = rd::qt::createScreen(argc, argv, &problem);
  if (!screen) std::fprintf(stderr, "rondisk: %s\n", problem.c_str());
  return screen;
#else
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "rondisk: this build has no screen to show the player on (built without Qt).\n");
  return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("Rondisk 3.0");
    return 0;
  }

  std::unique_ptr<rd::Screen> screen = makeScreen(argc, argv);
  if (!screen) return 1;
  rd::setScreen(screen.get());
  rd::setClock(std::make_unique<rd::SystemClock>());

  rd::mci::DriveChoice choice = rd::mci::chooseDrive();
  if (!choice.problem.empty()) std::fprintf(stderr, "rondisk: %s; playing %s\n", choice.problem.c_str(), choice.description.c_str());
  rd::mci::setDrive(choice.drive);

  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule(ownWindowsPath().c_str(), resources, count);

  std::vector<std::string> args(argv + 1, argv + argc);
  std::string cmdLine = rd::paths::windowsCommandLine(args);
  int code = AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);

  // The device goes before the screen: a play thread may still report to it.
  rd::mci::setDrive(nullptr);
  rd::setScreen(nullptr);
  return code;
}
