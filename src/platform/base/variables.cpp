// The environment variables of a run, in the order --help tells them. README's table and
// the man page's ENVIRONMENT name the same (desktop.usage checks it).
#include "platform/base/environment.h"

namespace rd {
namespace {

using E = Environment;

// Each row pairs a variable's name with a pointer to the Environment member that belongs to it, so
// code holding an Environment can reach the value from the row: RONDISK_DRIVE leads to its
// `drive`. The session bus, PULSE_PROP, PULSE_PROP_OVERRIDE and PIPEWIRE_ALSA rows have no such
// member and carry nullptr, which must be tested before the pointer is used. The flag is true for
// the RONDISK_ names and false for the others. The last text is wording for a reader, at times a
// whole sentence, and not always a usable value. HOME has to stay above the XDG_ rows, as its text
// calls them "below".
constexpr Variable kVariables[] = {
    {"RONDISK_DRIVE", &E::drive, true, "the drive: a device (/dev/sr0), a disc image (.cue, .toc, .nrg), or demo",
     "the first CD drive holding an audio disc, else the first CD drive, else the demo disc (said once as a notice)"},
    {"RONDISK_AUDIO", &E::audio, true, "the sound output: alsa, alsa:DEVICE, wav:FILE, or null", "alsa"},
    {"RONDISK_WINDIR", &E::windowsDir, true, "the Windows directory, which holds cdplayer.ini",
     "~/.local/share/rondisk/windows"},
    {"RONDISK_REGISTRY", &E::registry, true, "the registry file", "~/.config/rondisk/registry.reg"},
    {"RONDISK_VOLUME", &E::volume, true, "the volume control to start",
     "pavucontrol, pwvucontrol, or the GNOME, KDE or XFCE sound settings, whichever is installed"},
    {"RONDISK_HELPVIEWER", &E::helpViewer, true, "the help viewer", "rondisk-helpviewer beside rondisk"},
    {"RONDISK_LIBLOG", &E::libLog, true, "1: show the messages of libcdio and ALSA on standard error", ""},
    {"RONDISK_SCREENSHOT", &E::screenshot, true,
     "a PNG file: save a picture of the windows there after RONDISK_SCREENSHOT_DELAY, then quit", ""},
    {"RONDISK_SCREENSHOT_DELAY", &E::screenshotDelay, true, "milliseconds before the screenshot", "3000"},
    {"HOME", &E::home, false, "where the files are kept when the XDG_* variables below are not set",
     "the home the password database gives"},
    {"XDG_CONFIG_HOME", &E::configHome, false, "the registry file's folder and mimeapps.list", "~/.config"},
    {"XDG_DATA_HOME", &E::dataHome, false, "the Windows directory's folder", "~/.local/share"},
    {"XDG_CACHE_HOME", &E::cacheHome, false, "the demo disc", "~/.cache"},
    {"XDG_RUNTIME_DIR", &E::runtimeDir, false, "the instance marker",
     "a folder of the user's own in TMPDIR, else an abstract socket"},
    {"TMPDIR", &E::tmpDir, false, "the runtime folder when XDG_RUNTIME_DIR is not set; copies of TOC images",
     "/tmp"},
    {"DISPLAY", &E::display, false, "the X display to show the window on", ""},
    {"WAYLAND_DISPLAY", &E::waylandDisplay, false, "a Wayland session (the window then needs XWayland)", ""},
    {"XDG_SESSION_TYPE", &E::sessionType, false, "wayland: a Wayland session", ""},
    {"QT_QPA_PLATFORM", &E::qtPlatform, false, "Qt's display platform; offscreen needs no display", "xcb"},
    {"QT_QPA_PLATFORM_PLUGIN_PATH", &E::qtPluginPath, false, "where Qt's display plugins are looked for", ""},
    {"DBUS_SESSION_BUS_ADDRESS", nullptr, false, "the session bus: media keys (MPRIS) and notifications", ""},
    {"PULSE_PROP", nullptr, false, "extended with the sound stream's name while the sound opens", ""},
    {"PULSE_PROP_OVERRIDE", nullptr, false, "extended with the sound stream's name while the sound opens", ""},
    {"PIPEWIRE_ALSA", nullptr, false, "the sound stream's name while the sound opens, unless set", ""},
    {"PATH", &E::path, false, "where the volume control is looked for", "/usr/bin:/bin"},
};

}  // namespace

// The span refers to the table itself and copies nothing; the table has static storage, so the
// span and the texts in it stay valid for the whole run. Its length comes from the array, so a row
// added above reaches callers with no count to adjust, in the place where it was written.
std::span<const Variable> variables() { return kVariables; }

}  // namespace rd
