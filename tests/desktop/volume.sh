#!/usr/bin/env bash
# The media controls' Volume against a private sound server (PulseAudio with a null sink,
# or with `pipewire` PipeWire and its pulse server) and a private session bus, the player
# playing through the server's own sink: a mixer's change of the Rondisk stream's volume
# (pactl) is what playerctl reads and what PropertiesChanged announces, and `playerctl
# volume` sets the stream's as pactl lists it. Exit 77 (skipped) where the server,
# playerctl or dbus-run-session is not installed.
set -u
rondisk=$1
server=${2:-pulseaudio}
source "$(dirname "$0")/../x11/xsession.sh"
need pactl playerctl dbus-run-session gdbus
if [ "$server" = pipewire ]; then need pipewire wireplumber pipewire-pulse pw-cli; else need pulseaudio; fi
if [ -z "${VOLUME_IN_SESSION:-}" ]; then
  VOLUME_IN_SESSION=1 dbus-run-session -- bash "$0" "$@"
  exit $?
fi

mkdir -m 700 "$dir/run" "$dir/home"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run
if [ "$server" = pipewire ]; then
  start_pipewire pulse
  start_wireplumber
else
  export PULSE_RUNTIME_PATH=$dir/run/pulse
  unset PULSE_SERVER PULSE_PROP PIPEWIRE_ALSA
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink --load=module-native-protocol-unix \
    >"$dir/server.log" 2>&1 &
  started+=("$!")
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "skipped: the PulseAudio server did not start"; exit 77; }
fi

gdbus monitor --session -d org.mpris.MediaPlayer2.rondisk >"$dir/monitor" 2>&1 &
started+=("$!")
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\r\n"Autoplay"="YES"\r\n' >"$dir/registry.reg"
QT_QPA_PLATFORM=offscreen RONDISK_REGISTRY=$dir/registry.reg RONDISK_WINDIR=$dir/windows XDG_CACHE_HOME=$dir/cache \
  RONDISK_DRIVE=demo RONDISK_AUDIO=pulse "$rondisk" >"$dir/log" 2>&1 &
player=$!

# The Rondisk stream's sink input, once it plays.
input() {
  pactl list sink-inputs 2>/dev/null | awk '/^Sink Input #/ { n = substr($3, 2) } /media.name = "Rondisk"/ { print n; exit }'
}
volume() { playerctl --player=rondisk volume 2>/dev/null; }
# until TEST...: TEST holds within 20 s (polled).
until_() { for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done; "$@"; }
# reads X: Volume is X within the server's step of 1/65536 in the cube root.
reads() { awk -v v="$(volume)" -v x="$1" 'BEGIN { d = v - x; exit !(v != "" && d < 0.0001 && d > -0.0001) }'; }
plays() { [ -n "$(input)" ]; }
until_ plays || fail "no stream plays"
index=$(input)
until_ reads 1 || fail "Volume is $(volume) at full, not 1.0"

# 50% in the mixer is the cube of a half in amplitude: 0.125.
pactl set-sink-input-volume "$index" 50%
until_ reads 0.125 || fail "Volume is $(volume) after the mixer's 50%, not 0.125"
until_ grep -q "'Volume': <0.125>" "$dir/monitor" || fail "no PropertiesChanged of the Volume: $(cat "$dir/monitor")"

# A half in amplitude is -6.02 dB; above 1.0 is clamped to full.
listed() { pactl list sink-inputs | grep -A20 "^Sink Input #$index\$" | grep -q "Volume: front-left: $1 "; }
playerctl --player=rondisk volume 0.5
until_ listed 52016 || fail "the stream's volume is not a half: $(pactl list sink-inputs | grep Volume:)"
until_ reads 0.5 || fail "Volume is $(volume) after setting 0.5"
playerctl --player=rondisk volume 1.5
until_ listed 65536 || fail "1.5 did not set full: $(pactl list sink-inputs | grep Volume:)"

kill -TERM "$player"
ended_well "on SIGTERM"
echo "the media controls' Volume is the stream's ($server)"
