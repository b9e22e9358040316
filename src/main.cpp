// The process start: the environment is read once, the Linux command line becomes the
// program's Windows one, the platform gets its screen (with the media controls over it)
// and its drive, and the class library runs the program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "afx/app.h"
#include "platform/audio/alsa/alsasink.h"
#include "platform/audio/libmessages.h"
#include "platform/base/clock.h"
#include "platform/base/diag.h"
#include "platform/base/environment.h"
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
#include "screens/qt/mpris/mediacontrols.h"
#include "screens/qt/qtscreen.h"
#include "start/accessiblenames.h"
#include "start/catalogueentry.h"
#include "start/mediabuttons.h"
#endif

namespace {

const char kUsage[] =
    "usage: rondisk [TRACKFILE | DISC]\n"
    "       rondisk -h | --help | --version\n"
    "A small audio-CD player. TRACKFILE (such as /media/cdrom/Track05.cda) plays that track.\n"
    "DISC, as a desktop passes an inserted audio CD (cdda://sr0/, cdda:///dev/sr0, /dev/sr0,\n"
    "or a GVfs folder such as /run/user/1000/gvfs/cdda:host=sr0), plays that drive.\n";

const char kSignals[] = "SIGTERM, SIGINT and SIGHUP end the player as its close box does.\n";

// The variables of one group, the meaning wrapped beside the name (under a long one).
std::string describe(bool settings) {
  constexpr std::size_t kWidth = 79, kColumn = 21;
  std::string out;
  for (const rd::Variable& v : rd::variables()) {
    if (v.setting != settings) continue;
    std::string text = v.meaning;
    if (*v.byDefault) text += std::string(" (default ") + v.byDefault + ")";
    std::string line = "  " + std::string(v.name);
    if (line.size() + 1 > kColumn) {
      out += line + "\n";
      line.clear();
    }
    for (std::size_t at = 0; at < text.size();) {
      line.resize(kColumn, ' ');
      std::size_t end = text.size() - at <= kWidth - kColumn ? text.size() : text.rfind(' ', at + kWidth - kColumn);
      if (end == std::string::npos || end <= at) end = std::min(text.size(), at + kWidth - kColumn);
      out += line + text.substr(at, end - at) + "\n";
      line.clear();
      at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
  }
  return out;
}

void printUsage() {
  std::string help = std::string(kUsage) + "\nSettings from the environment:\n" + describe(true) +
                     "\nRead as the desktop sets them:\n" + describe(false) + "\n" + kSignals;
  std::fputs(help.c_str(), stdout);
}

// The path of the running executable in Windows form, given to RdRegisterModule as the module's
// own path.
std::string ownWindowsPath() {
  std::error_code ec;
  // With an error code passed in, an unreadable link throws nothing; the path then falls back to
  // /usr/bin/rondisk.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return rd::paths::toWindows(ec ? std::filesystem::path("/usr/bin/rondisk") : self);
}

std::unique_ptr<rd::Screen> makeScreen(int& argc, char** argv) {
#ifdef RONDISK_HAVE_QT
  std::string problem;
  // Qt and its fonts start when the program first needs them: an auto-played track's
  // dialog opens and plays before.
  auto screen = rd::qt::createScreen(argc, argv, &problem, true);
  if (!screen) std::fprintf(stderr, "rondisk: %s\n", problem.c_str());
  // Screen readers hear what the picture and letter buttons do.
  else rd::qt::setAccessibleNames(rd::start::accessibleNames());
  return screen;
#else
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "rondisk: this build has no screen to show the player on (built without Qt).\n");
  return nullptr;
#endif
}

#ifdef RONDISK_HAVE_QT
// The media keys press the player's own buttons and show its disc.
std::unique_ptr<rd::qt::MediaControls> makeMediaControls() {
  return std::make_unique<rd::qt::MediaControls>(rd::start::mediaButtons(), rd::start::catalogueEntry);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    printUsage();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("Rondisk 3.0");
    return 0;
  }

  // The environment as the process began: every layer reads it from here.
  rd::setEnvironment(rd::readEnvironment());
  const std::string& libLog = rd::environment().libLog;
  rd::libmsg::showAll(!libLog.empty() && libLog.front() != '0');
  // Before the first thread: the sound device opens on threads of its own later.
  rd::audio::nameStreams();

  // From here a logout or Ctrl+C ends the player as its close box does.
  rd::session::catchEndSignals();
  rd::setClock(std::make_unique<rd::SystemClock>());

  // The drive, and the sound device it opens on a thread of its own, before the screen: Qt
  // and its fonts take a while and need neither, and an auto-played track waits for both.
  // An inserted disc on the command line chooses the drive; the program starts as it does
  // for a disc put in.
  rd::paths::DiscArguments given = rd::paths::takeDiscArguments(std::vector<std::string>(argv + 1, argv + argc));
  rd::mci::DriveChoice choice = rd::mci::chooseDrive(given.drive);
  rd::mci::setDrive(std::move(choice.drive));  // the device alone holds it

  std::unique_ptr<rd::Screen> screen = makeScreen(argc, argv);
  if (!screen) {
    rd::mci::setDrive(nullptr);
    rd::session::releaseEndSignals();
    return 1;
  }
  rd::setScreen(screen.get());
#ifdef RONDISK_HAVE_QT
  auto mediaControls = makeMediaControls();
#endif
  // Said once the screen is there, which shows it as a notification.
  if (!choice.problem.words.empty()) rd::noticeOnce("drive", choice.problem);

  int count = 0;
  const RDRESOURCE* resources = RondiskResources(&count);
  HINSTANCE instance = RdRegisterModule(ownWindowsPath().c_str(), resources, count);

  std::string cmdLine = rd::paths::windowsCommandLine(given.rest);
  int code = AfxWinMain(instance, nullptr, cmdLine.data(), SW_SHOWDEFAULT);

  // The device and its drive go before the screen: a play thread may still report to it.
  rd::mci::setDrive(nullptr);
  rd::session::releaseEndSignals();
#ifdef RONDISK_HAVE_QT
  mediaControls.reset();  // before the screen, whose application they use
#endif
  rd::setScreen(nullptr);
  return code;
}
