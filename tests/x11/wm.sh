#!/usr/bin/env bash
# The program's windows under a window manager: Xvfb with openbox (Debian's, with its own
# settings), then qt_wm_tests (the program in-process, looked at with xprop, driven by
# xdotool and wmctrl, on a session bus with AT-SPI's where at-spi2-core is), then the program as a process started as in an XWayland session
# (WAYLAND_DISPLAY and DISPLAY set, QT_QPA_PLATFORM not): it must show on X.
# Exit 77 (skipped) where Xvfb, openbox or a tool is missing.
set -u
tests=$1
rondisk=$2
source "$(dirname "$0")/xsession.sh"
need Xvfb openbox xprop xwininfo xdotool wmctrl

start_xvfb
mkdir -p "$dir/config"
XDG_CONFIG_HOME=$dir/config start_openbox --sm-disable || { echo "skipped: openbox did not start"; exit 77; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# An AT-SPI bus, as a desktop runs one, for Qt's accessibility bridge (where installed).
bus=/usr/libexec/at-spi-bus-launcher
if command -v dbus-run-session >/dev/null && [ -x "$bus" ]; then
  dbus-run-session -- bash -c '"$1" --launch-immediately & launcher=$!; sleep 0.5
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2"; code=$?; kill $launcher; exit $code' _ "$bus" "$tests" || exit 1
else
  "$tests" || exit 1
fi

# An XWayland session: the process start takes Qt's xcb platform, and the player shows
# on the X server.
player_env demo null
WAYLAND_DISPLAY=wayland-rondisk-test XDG_SESSION_TYPE=wayland \
  RONDISK_SCREENSHOT="$dir/shot.png" RONDISK_SCREENSHOT_DELAY=4000 "$rondisk" >"$dir/log" 2>&1 &
player=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --classname rondisk | head -1)
[ -n "$wid" ] || fail "the player did not show on X in an XWayland session"
ended_well
echo "the windows kept to the window manager's rules, and an XWayland session ran on X"
