#!/usr/bin/env bash
# V with no volume control installed: the program says nothing, the platform tells the
# user once which one to install, through the desktop's notification server (a stand-in
# here, tests/x11/notifyserver.py), in the user's words first, as the program's. Exit 77
# (skipped) where Xvfb, xdotool, dbus-run-session or python3-dbus is missing.
set -u
rondisk=$1
source "$(dirname "$0")/xsession.sh"
need Xvfb xdotool dbus-run-session
need_python python3-dbus "dbus, gi"

start_xvfb
player_env demo null
unset RONDISK_VOLUME
mkdir "$dir/bin"  # a PATH without any mixer
# Everything that needs the bus runs inside one session of it.
dbus-run-session -- bash -c '
  dir=$1 rondisk=$2 py=$3 tests=$4
  "$py" "$tests/notifyserver.py" "$dir/notices" & server=$!
  for _ in $(seq 50); do [ -e "$dir/notices.ready" ] && break; sleep 0.1; done
  PATH=$dir/bin "$rondisk" >"$dir/log" 2>&1 & player=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name " by " | head -1)
  [ -n "$wid" ] || { echo "FAILED: the player window did not show"; kill $server $player; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  at() { xdotool mousemove --window "$wid" $(($1 * WIDTH / 243)) $(($2 * HEIGHT / 29)) click 1; sleep 0.5; }
  at 120 23; at 120 23      # V, twice
  at 22 23                  # Off
  for _ in $(seq 50); do kill -0 $player 2>/dev/null || break; sleep 0.1; done
  kill $player 2>/dev/null && echo "FAILED: Off did not end the player"
  wait $player; echo "ended $?" >"$dir/ended"
  kill $server' _ "$dir" "$rondisk" "$py" "$(dirname "$0")"

[ "$(cat "$dir/ended" 2>/dev/null)" = "ended 0" ] || fail "the player did not end well: $(cat "$dir/ended" 2>/dev/null)"
[ -f "$dir/notices" ] || fail "no notice reached the notification server"
said=$(cat "$dir/notices")
[ "$(wc -l <"$dir/notices")" -eq 1 ] || fail "not one notice: $said"
IFS=$'\t' read -r app summary body entry urgency <"$dir/notices"
[ "$app" = Rondisk ] || fail "the notice's application is $app"
[ "$summary" = "No volume control installed: install pavucontrol" ] || fail "the notice says: $summary"
case $body in *pavucontrol*"is on PATH"*) ;; *) fail "the notice's detail is: $body" ;; esac
[ "$entry" = rondisk ] || fail "the notice's desktop entry is $entry"
[ "$urgency" = 1 ] || fail "the notice's urgency is $urgency"
grep -q "volume control" "$dir/log" && fail "the notice went to standard error too: $(cat "$dir/log")"
echo "the missing volume control was said once, through the notification server"
