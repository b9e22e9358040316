# What the tests that run the player as a process share (tests/x11, tests/desktop),
# sourced by each: the tools a test needs, a temporary folder $dir removed at the exit
# with the processes the test started, `fail`, Xvfb and openbox started and waited for,
# the player's folders, window and clicks, and its end.

# need TOOL...: exit 77 (skipped) where one is not installed.
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# need_python PACKAGE IMPORT: sets $py to a python3 that has IMPORT (Debian's python3-*
# packages are for the system's python, which may not be the first on PATH), else exit 77.
need_python() {
  py=
  for p in /usr/bin/python3 python3; do
    command -v "$p" >/dev/null && "$p" -c "import $2" 2>/dev/null && { py=$p; return; }
  done
  echo "skipped: $1 is not installed"; exit 77
}

dir=$(mktemp -d)
started=()  # the helpers the test started (the X server, the window manager, a sound server), ended last first
# At the exit: the player, what the test's own cleanup_own ends (where it has one), the
# helpers, the folder.
cleanup() {
  [ -n "${player:-}" ] && kill "$player" 2>/dev/null
  declare -F cleanup_own >/dev/null && cleanup_own
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$dir/log" ] && sed 's/^/  log: /' "$dir/log"; exit 1; }

# start_xvfb [WIDTHxHEIGHT]: Xvfb (1024x768 unless given) on a display it chooses, as
# DISPLAY; exit 77 where it does not start.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$dir/display" 2>/dev/null &
  started+=("$!")
  for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "skipped: Xvfb did not start"; exit 77; }
  export DISPLAY=":$(cat "$dir/display")"
}

# start_openbox ARG...: openbox with those arguments, waited for until it manages the
# screen (a second without wmctrl to ask); false when it does not.
start_openbox() {
  openbox "$@" >/dev/null 2>&1 &
  started+=("$!")
  if ! command -v wmctrl >/dev/null; then
    sleep 1
    return 0
  fi
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# player_env DRIVE AUDIO: the player's runtime, cache and Windows folders, registry, drive
# and sink in the test's folder, on X.
player_env() {
  mkdir -m 700 "$dir/run"
  export XDG_RUNTIME_DIR=$dir/run XDG_CACHE_HOME=$dir/cache RONDISK_WINDIR=$dir/windows
  export RONDISK_REGISTRY=$dir/registry.reg RONDISK_DRIVE=$1 RONDISK_AUDIO=$2
  unset QT_QPA_PLATFORM
}

# The player's window once it shows: wid, with its WIDTH and HEIGHT.
find_player() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name " by " | head -1)
  [ -n "$wid" ] || fail "the player window did not show"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# click X Y [COUNT]: clicks at a place of the player's template in dialog units, through
# the window's base units.
click() {
  local x=$(($1 * WIDTH / 243)) y=$(($2 * HEIGHT / 29))
  xdotool mousemove --window "$wid" "$x" "$y" click --repeat "${3:-1}" --delay 60 1
  sleep 0.4
}

# The sound the player writes to $dir/out.wav grows within a second.
size() { stat -c %s "$dir/out.wav" 2>/dev/null || echo 0; }
grows() {
  local before; before=$(size)
  sleep 1
  [ "$(size)" -gt "$before" ]
}

# ended_well [WHEN]: the player ends with 0 ("the program ended with CODE WHEN" otherwise).
ended_well() {
  local code
  wait "$player"; code=$?
  player=
  [ "$code" -eq 0 ] || fail "the program ended with $code${1:+ $1}"
}

# ends WHAT: what the test just did (Off) ends the player within five seconds, and well.
ends() {
  for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$player" 2>/dev/null && fail "$1 did not end the program"
  ended_well
}

# start_pipewire [pulse]: a private PipeWire session in $XDG_RUNTIME_DIR (pipewire, and
# with `pulse` its PulseAudio server) with a null sink; exit 77 where it does not start.
# start_wireplumber then links its streams (it needs a session bus).
start_pipewire() {
  unset PIPEWIRE_REMOTE PIPEWIRE_ALSA PULSE_PROP PULSE_SERVER PULSE_RUNTIME_PATH
  pipewire >"$dir/pipewire.log" 2>&1 &
  started+=("$!")
  for _ in $(seq 50); do pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.1; done
  pw-cli info 0 >/dev/null 2>&1 || { echo "skipped: PipeWire did not start"; exit 77; }
  pw-cli create-node adapter '{ factory.name = support.null-audio-sink node.name = rondisk-test-sink
    media.class = Audio/Sink object.linger = true audio.position = [ FL FR ] }' >/dev/null
  [ "${1:-}" = pulse ] || return 0
  pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
  started+=("$!")
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "skipped: PipeWire's pulse server did not start"; exit 77; }
}
start_wireplumber() {
  wireplumber >"$dir/wireplumber.log" 2>&1 &
  started+=("$!")
  # Up once it has chosen the null sink as the default.
  for _ in $(seq 100); do
    pw-metadata 0 default.audio.sink 2>/dev/null | grep -q rondisk-test-sink && return 0
    sleep 0.1
  done
  echo "skipped: WirePlumber did not take the session on"; exit 77
}
