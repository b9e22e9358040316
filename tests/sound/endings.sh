#!/usr/bin/env bash
# The player autoplaying a CUE image through ALSA's pulse device into a PulseAudio null sink,
# ended by SIGTERM at a random moment: during start-up while the sink opens on its own
# thread, in a play, between two tracks while the tail drains, after the disc while the
# stream closes. Every other run the sound server stops answering for a while (SIGSTOP,
# SIGCONT later). Each run must end with 0 within its time and without a sanitizer report.
#
#   endings.sh RONDISK [RUNS [JOBS]]
#
# CTest runs a few; for a thousand, with one sound server per job, in a thread-sanitizer
# build (its reports in Qt and libpulse, which it cannot see into, are left out by tsan.supp):
#   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#     -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
#   ninja -C build-tsan rondisk
#   taskset -c 0-3 tests/sound/endings.sh build-tsan/rondisk 1000 6
# ENDINGS_KEEP=FOLDER keeps the log of every failed run there; ENDINGS_SEED repeats a series.
# Exit 77 (skipped) where PulseAudio or its ALSA plugin is not installed.
set -u
rondisk=$1
runs=${2:-8}
jobs=${3:-1}
for tool in pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1 || { echo "skipped: no ALSA pulse plugin"; exit 77; }

dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$dir"' EXIT
keep=${ENDINGS_KEEP:-}
[ -n "$keep" ] && mkdir -p "$keep"
seed=${ENDINGS_SEED:-$$}
# For a thread-sanitizer build: what Qt and libpulse hand between threads unseen.
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/tsan.supp}

# Tracks from a fifth of a second to two seconds, so that plays hand over and the last
# one's stream drains and closes within the first seconds.
sectors=(40 150 15 100 8 75)
{
  echo 'FILE "disc.bin" BINARY'
  at=0
  for i in "${!sectors[@]}"; do
    printf '  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n' $((i + 1)) $((at / 4500)) $((at / 75 % 60)) $((at % 75))
    at=$((at + sectors[i]))
  done
} >"$dir/disc.cue"
head -c $((at * 2352)) /dev/urandom >"$dir/disc.bin"
disc_millis=$((at * 1000 / 75))
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\r\n"Autoplay"="YES"\r\n' >"$dir/registry.reg"

# caught PID: the process has a handler for SIGTERM.
caught() {
  local mask
  mask=$(sed -n 's/^SigCgt:\t*//p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# One sound server and RUNS players after one another, in FOLDER; prints one line per run.
worker() {
  local w=$1 count=$2 own="$dir/job$1"
  mkdir -m 700 -p "$own/run" "$own/home"
  export HOME=$own/home XDG_RUNTIME_DIR=$own/run PULSE_RUNTIME_PATH=$own/run/pulse
  export QT_QPA_PLATFORM=offscreen RONDISK_DRIVE=$dir/disc.cue RONDISK_AUDIO=alsa:pulse
  export RONDISK_WINDIR=$own/windows XDG_CACHE_HOME=$own/cache XDG_CONFIG_HOME=$own/config
  unset PULSE_SERVER PULSE_PROP PIPEWIRE_ALSA DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink --load=module-native-protocol-unix \
    >"$own/server.log" 2>&1 &
  local server=$!
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "job $w: the PulseAudio server did not start"; kill $server; return; }
  RANDOM=$((seed + w))
  local n
  for ((n = 1; n <= count; n++)); do
    # Most ends fall in the first seconds, where the threads meet; some after the disc.
    local end=$((RANDOM % (disc_millis + 2500))) slow=$((n % 2)) stopAt=$((RANDOM % 3000)) stopFor=$((100 + RANDOM % 1900))
    cp "$dir/registry.reg" "$own/registry.reg"
    RONDISK_REGISTRY=$own/registry.reg "$rondisk" >"$own/log" 2>&1 &
    local player=$! pauser=
    # The clock starts once the player catches SIGTERM; before that the signal's default
    # ends it, as any program.
    local i
    for ((i = 0; i < 200; i++)); do
      caught $player && break
      sleep 0.01
    done
    if [ "$slow" = 1 ]; then
      (sleep "$(seconds "$stopAt")"; kill -STOP $server; sleep "$(seconds "$stopFor")"; kill -CONT $server) &
      pauser=$!
    fi
    sleep "$(seconds "$end")"
    kill -TERM $player 2>/dev/null
    # The server answers again before the player is asked to have ended.
    if [ -n "$pauser" ]; then wait $pauser; kill -CONT $server; fi
    local waited=0
    while kill -0 $player 2>/dev/null && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
    local how
    if kill -0 $player 2>/dev/null; then
      how="hung"
      kill -ABRT $player
    fi
    wait $player
    local code=$?
    [ -z "${how:-}" ] && how="ended with $code"
    grep -qE 'ThreadSanitizer|AddressSanitizer|LeakSanitizer|runtime error:' "$own/log" && how="$how, a sanitizer report"
    local what="job $w run $n: SIGTERM at ${end} ms${pauser:+, the server stopped at ${stopAt} ms for ${stopFor} ms}"
    if [ "$how" = "ended with 0" ]; then
      echo "ok: $what"
    else
      echo "FAILED: $what: $how"
      sed 's/^/  log: /' "$own/log" | head -60
      [ -n "$keep" ] && cp "$own/log" "$keep/job$w-run$n.log"
    fi
    how=
  done
  kill $server
  wait $server 2>/dev/null
}

per=$(((runs + jobs - 1) / jobs))
for ((w = 1; w <= jobs; w++)); do
  count=$((runs - (w - 1) * per))
  [ $count -gt $per ] && count=$per
  [ $count -gt 0 ] && worker $w $count >"$dir/job$w.out" 2>&1 &
done
wait
cat "$dir"/job*.out
ok=$(cat "$dir"/job*.out | grep -c '^ok:')
echo "$ok of $runs runs ended well (seed $seed)"
[ "$ok" -eq "$runs" ]
