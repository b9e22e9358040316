#!/usr/bin/env bash
# The player as a process on X, on a session bus with AT-SPI's (at-spi2-core), read as a
# screen reader reads it (tests/x11/atspi.py, through pyatspi). Exit 77 (skipped) where
# Xvfb, the AT-SPI bus or pyatspi is missing.
set -u
rondisk=$1
source "$(dirname "$0")/xsession.sh"
need Xvfb dbus-run-session python3
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "skipped: no AT-SPI bus launcher"; exit 77; }
need_python python3-pyatspi "pyatspi"

start_xvfb
player_env demo null
dbus-run-session -- bash -c '
  "$1" --launch-immediately & launcher=$!
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" >"$4/log" 2>&1 & player=$!
  "$5" "$3"; code=$?
  for _ in $(seq 50); do kill -0 $player 2>/dev/null || break; sleep 0.1; done
  kill $player 2>/dev/null && { echo "FAILED: Off did not end the player"; code=1; }
  wait $player; ended=$?
  [ $code -eq 0 ] && [ $ended -ne 0 ] && { echo "FAILED: the player ended with $ended"; code=1; }
  kill $launcher; exit $code' _ "$launcher" "$rondisk" "$(dirname "$0")/atspi.py" "$dir" "$py" || fail "see above"
