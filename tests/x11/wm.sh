#!/usr/bin/env bash
# The program's windows under a window manager: Xvfb with openbox (Debian's, with its own
# settings), then qt_wm_tests (the program in-process, looked at with xprop, driven by
# xdotool and wmctrl, on a session bus with AT-SPI's where at-spi2-core is), then the program as a process started as in an XWayland session
# (WAYLAND_DISPLAY and DISPLAY set, QT_QPA_PLATFORM not): it must show on X.
# Exit 77 (skipped) where Xvfb, openbox or a tool is missing.
set -u
tests=$1
rondisk=$2
for tool in Xvfb openbox xprop xwininfo xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

dir=$(mktemp -d)
cleanup() {
  [ -n "${player:-}" ] && kill "$player" 2>/dev/null
  [ -n "${manager:-}" ] && kill "$manager" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$dir/log" ] && sed 's/^/  log: /' "$dir/log"; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "skipped: Xvfb did not start"; exit 77; }
export DISPLAY=":$(cat "$dir/display")"
mkdir -p "$dir/config"
XDG_CONFIG_HOME=$dir/config openbox --sm-disable >/dev/null 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || { echo "skipped: openbox did not start"; exit 77; }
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
mkdir -m 700 "$dir/run"
env XDG_RUNTIME_DIR="$dir/run" XDG_CACHE_HOME="$dir/cache" RONDISK_WINDIR="$dir/windows" \
  RONDISK_REGISTRY="$dir/registry.reg" RONDISK_DRIVE=demo RONDISK_AUDIO=null \
  WAYLAND_DISPLAY=wayland-rondisk-test XDG_SESSION_TYPE=wayland \
  RONDISK_SCREENSHOT="$dir/shot.png" RONDISK_SCREENSHOT_DELAY=4000 "$rondisk" >"$dir/log" 2>&1 &
player=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --classname rondisk | head -1)
[ -n "$wid" ] || fail "the player did not show on X in an XWayland session"
wait "$player"; code=$?
player=
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "the windows kept to the window manager's rules, and an XWayland session ran on X"
