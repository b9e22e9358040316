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
#include "platform/base/diag.h"
#include "platform/kernel/commandline.h"
#include "platform/kernel/discargs.h"
#include "platform/kernel/paths.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/drives/choice/choose.h"
#include "platform/user/screen.h"
#include "platform/user/sessionend.h"
#include "res/resource.h"
#include "res/resources.h"
#ifdef RONDISK_HAVE_QT
#include "screens/qt/qtscreen.h"
#endif

namespace {

const char kUsage[] =
    "usage: rondisk [TRACKFILE | DISC]\n"
    "       rondisk -h | --help | --version\n"
    "A small audio-CD player. TRACKFILE (such as /media/cdrom/Track05.cda) plays that track.\n"
    "DISC, as a desktop passes an inserted audio CD (cdda://sr0/, cdda:///dev/sr0, /dev/sr0,\n"
    "or a GVfs folder such as /run/user/1000/gvfs/cdda:host=sr0), plays that drive.\n"
    "\n"
    "Settings from the environment:\n"
    "  RONDISK_DRIVE      the drive: a device (/dev/sr0), a disc image (.cue/.toc/.nrg), or demo;\n"
    "                     unset: the first CD drive holding an audio disc, else the first CD\n"
    "                     drive, else the demo disc (said once as a notice)\n"
    "  RONDISK_AUDIO      the sound output: alsa (default), alsa:DEVICE, wav:FILE, or null\n"
    "  RONDISK_WINDIR     the Windows directory (default ~/.local/share/rondisk/windows)\n"
    "  RONDISK_REGISTRY   the registry file (default ~/.config/rondisk/registry.reg)\n"
    "  RONDISK_VOLUME     the volume control to start (default pavucontrol, pwvucontrol, or the\n"
    "                     GNOME, KDE or XFCE sound settings, whichever is installed)\n"
    "  RONDISK_HELPVIEWER the help viewer (default rondisk-helpviewer beside rondisk)\n"
    "  RONDISK_LIBLOG     1: show the messages of libcdio and ALSA on standard error\n"
    "  RONDISK_SCREENSHOT a PNG file: save a picture of the windows there, then quit, after\n"
    "  RONDISK_SCREENSHOT_DELAY milliseconds (default 3000)\n"
    "\n"
    "Read as the desktop sets them:\n"
    "  HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR  where files are kept\n"
    "  TMPDIR             the place of the runtime folder when XDG_RUNTIME_DIR is not set\n"
    "  DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM  the desktop session to show the window in\n"
    "  QT_QPA_PLATFORM_PLUGIN_PATH  where Qt's display plugins are looked for\n"
    "  DBUS_SESSION_BUS_ADDRESS  the session bus: media keys (MPRIS) and notifications\n"
    "  PULSE_PROP, PIPEWIRE_ALSA  extended with the sound stream's name while the sound opens\n"
    "  PATH               where the volume control is looked for\n"
    "\n"
    "SIGTERM, SIGINT and SIGHUP end the player as its close box does.\n";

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
  // The media keys press the player's own buttons.
  rd::qt::setMediaButtons({IDC_PLAY, IDC_STOP, IDC_NEXT, IDC_PREV, IDC_OFF});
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
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("Rondisk 3.0");
    return 0;
  }

  // From here a logout or Ctrl+C ends the player as its close box does.
  rd::session::catchEndSignals();
  std::unique_ptr<rd::Screen> screen = makeScreen(argc, argv);
  if (!screen) {
    rd::session::releaseEndSignals();
    return 1;
  }
  rd::setScreen(screen.get());
  rd::setClock(std::make_unique<rd::SystemClock>());

  // An inserted disc on the command line chooses the drive; the program starts as it does
  // for a disc put in.
  rd::paths::DiscArguments given = rd::paths::takeDiscArguments(std::vector<std::string>(argv + 1, argv + argc));
  rd::mci::DriveChoice choice = rd::mci::chooseDrive(given.drive);
  if (!choice.problem.empty())
    rd::noticeOnce("drive", "Rondisk: the drive is not there", choice.problem + "; playing " + choice.description);
  rd::mci::setDrive(choice.drive);

  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule(ownWindowsPath().c_str(), resources, count);

  std::string cmdLine = rd::paths::windowsCommandLine(given.rest);
  int code = AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);

  // The device goes before the screen: a play thread may still report to it.
  rd::mci::setDrive(nullptr);
  rd::session::releaseEndSignals();
  rd::setScreen(nullptr);
  return code;
}
