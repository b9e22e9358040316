#!/usr/bin/env bash
# The player's sound stream in a PulseAudio mixer (a private server with a null sink):
# it is named Rondisk, with the program's id, icon and the music role. Exit 77 (skipped) where
# PulseAudio or its ALSA plugin is not installed.
set -u
rondisk=$1
source "$(dirname "$0")/../x11/xsession.sh"
need pulseaudio pactl
ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1 || { echo "skipped: no ALSA pulse plugin"; exit 77; }

mkdir -m 700 "$dir/run" "$dir/home"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run PULSE_RUNTIME_PATH=$dir/run/pulse
unset PULSE_SERVER PULSE_PROP PIPEWIRE_ALSA DBUS_SESSION_BUS_ADDRESS
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink --load=module-native-protocol-unix \
  >"$dir/server.log" 2>&1 &
started+=("$!")
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "skipped: the PulseAudio server did not start"; exit 77; }

printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\r\n"Autoplay"="YES"\r\n' >"$dir/registry.reg"
QT_QPA_PLATFORM=offscreen RONDISK_REGISTRY=$dir/registry.reg RONDISK_WINDIR=$dir/windows XDG_CACHE_HOME=$dir/cache \
  RONDISK_DRIVE=demo RONDISK_AUDIO=alsa:pulse "$rondisk" >"$dir/log" 2>&1 &
player=$!
for _ in $(seq 200); do
  pactl list sink-inputs 2>/dev/null | grep -q 'application.name = "Rondisk"' && break
  sleep 0.1
done
streams=$(pactl list sink-inputs)
fail() { echo "FAILED: $*"; echo "$streams"; sed 's/^/  log: /' "$dir/log"; exit 1; }
grep -q 'application.name = "Rondisk"' <<<"$streams" || fail "the stream is not named Rondisk"
grep -q 'application.icon_name = "rondisk"' <<<"$streams" || fail "the stream has not the program's icon"
grep -q 'application.id = "rondisk"' <<<"$streams" || fail "the stream has not the program's id"
grep -q 'media.role = "music"' <<<"$streams" || fail "the stream has not the music role"
kill -TERM "$player"
ended_well "on SIGTERM"
echo "the stream shows in the mixer as Rondisk"
