#!/usr/bin/env bash
# The player in a real X session (Xvfb), used by mouse and keyboard through xdotool:
# play, a programmed track, the door, CD Info, Settings, Off. What it checks is what the
# program leaves behind: the sound it wrote, the catalogue, the registry, its exit.
# Exit 77 (skipped) where Xvfb or xdotool is missing.
set -u
rondisk=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

dir=$(mktemp -d)
cleanup() {
  [ -n "${player:-}" ] && kill "$player" 2>/dev/null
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
mkdir -m 700 "$dir/run"
export XDG_RUNTIME_DIR=$dir/run XDG_CACHE_HOME=$dir/cache RONDISK_WINDIR=$dir/windows
export RONDISK_REGISTRY=$dir/registry.reg RONDISK_DRIVE=demo RONDISK_AUDIO=wav:$dir/out.wav
unset QT_QPA_PLATFORM

"$rondisk" >"$dir/log" 2>&1 &
player=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name " by " | head -1)
[ -n "$wid" ] || fail "the player window did not show"

# Clicks at places of the template in dialog units, through the window's base units.
eval "$(xdotool getwindowgeometry --shell "$wid")"
click() {
  local x=$(($1 * WIDTH / 243)) y=$(($2 * HEIGHT / 29))
  xdotool mousemove --window "$wid" "$x" "$y" click --repeat "${3:-1}" --delay 60 1
  sleep 0.4
}
size() { stat -c %s "$dir/out.wav" 2>/dev/null || echo 0; }
grows() {
  local before; before=$(size)
  sleep 1
  [ "$(size)" -gt "$before" ]
}

click 122 8                      # play
grows || fail "play wrote no sound"
click 143 8                      # stop
sleep 0.3
grows && fail "stop left the sound running"

click 203 23                     # Program
click 20 6 2                     # double click on Track 1 programs it
click 122 8                      # play plays the program
grows || fail "the program did not play"
click 143 8

click 94 23                      # E opens the door (the image's door)
click 94 23                      # E closes it; the disc is read again after 4.5 s
sleep 5

# CD Info through the system menu (Alt+Space; "s" twice passes the greyed Size).
xdotool key alt+space; sleep 0.4
xdotool key s; sleep 0.2; xdotool key s; sleep 0.2; xdotool key Return; sleep 0.6
xdotool search --onlyvisible --name "^CD Info$" >/dev/null || fail "CD Info did not open"
xdotool key Tab; xdotool key shift+Tab          # the artist's whole text, selected
xdotool type --delay 20 "The Quartet"
xdotool key Tab
xdotool type --delay 20 "Night Music"
xdotool key Return; sleep 0.6
grep -q "^artist=The Quartet" "$dir/windows/cdplayer.ini" || fail "CD Info stored no artist"
grep -q "^title=Night Music" "$dir/windows/cdplayer.ini" || fail "CD Info stored no title"
xdotool search --onlyvisible --name "^Night Music by The Quartet$" >/dev/null || fail "the caption did not follow"

# Settings: "View options", stay on top with its mnemonic, OK.
xdotool key alt+space; sleep 0.4; xdotool key o; sleep 0.6
xdotool search --onlyvisible --name "^Settings$" >/dev/null || fail "Settings did not open"
xdotool key alt+t; sleep 0.2; xdotool key Return; sleep 0.6
grep -q '"StayOnTop"="YES"' "$dir/registry.reg" || fail "the setting was not stored"

# Stay on top made the window anew for the window manager: find it again.
wid=$(xdotool search --onlyvisible --name "^Night Music by The Quartet$" | head -1)
click 22 23                      # Off
for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
kill -0 "$player" 2>/dev/null && fail "Off did not end the program"
wait "$player"; code=$?
player=
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "the player worked by mouse and keyboard in an X session"
