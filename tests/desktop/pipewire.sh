#!/usr/bin/env bash
# The player's sound stream in a private PipeWire session (pipewire, wireplumber, a null
# sink), through ALSA's pipewire device: the stream and its node are named Rondisk, not
# "ALSA Playback", with the program's id, icon and the music role. Exit 77 (skipped) where
# PipeWire or its ALSA plugin is not installed (Debian's pipewire-alsa cannot stand beside
# pulseaudio).
set -u
rondisk=$1
source "$(dirname "$0")/../x11/xsession.sh"
need pipewire wireplumber pw-cli pw-dump python3
ls /usr/lib/*/alsa-lib/libasound_module_pcm_pipewire.so >/dev/null 2>&1 || { echo "skipped: no ALSA pipewire plugin"; exit 77; }

mkdir -m 700 "$dir/run" "$dir/home"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run
unset PIPEWIRE_REMOTE PIPEWIRE_ALSA PULSE_PROP DBUS_SESSION_BUS_ADDRESS
pipewire >"$dir/pipewire.log" 2>&1 &
started+=("$!")
for _ in $(seq 50); do pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.1; done
pw-cli info 0 >/dev/null 2>&1 || { echo "skipped: PipeWire did not start"; exit 77; }
wireplumber >"$dir/wireplumber.log" 2>&1 &
started+=("$!")
pw-cli create-node adapter '{ factory.name = support.null-audio-sink node.name = rondisk-test-sink
  media.class = Audio/Sink object.linger = true audio.position = [ FL FR ] }' >/dev/null

printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\r\n"Autoplay"="YES"\r\n' >"$dir/registry.reg"
QT_QPA_PLATFORM=offscreen RONDISK_REGISTRY=$dir/registry.reg RONDISK_WINDIR=$dir/windows XDG_CACHE_HOME=$dir/cache \
  RONDISK_DRIVE=demo RONDISK_AUDIO=alsa:pipewire "$rondisk" >"$dir/log" 2>&1 &
player=$!
# The player's stream as a line of KEY=VALUE for the properties a mixer shows.
stream() {
  pw-dump 2>/dev/null | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    p = o.get("info", {}).get("props", {}) if isinstance(o.get("info"), dict) else {}
    if p.get("media.class") == "Stream/Output/Audio":
        print(" ".join(k + "=" + str(p.get(k)) for k in
              ("media.name", "node.name", "application.name", "application.id", "application.icon-name", "media.role")))'
}
for _ in $(seq 200); do
  found=$(stream)
  [ -n "$found" ] && break
  sleep 0.1
done
[ -n "$found" ] || fail "no stream in PipeWire"
want="media.name=Rondisk node.name=Rondisk application.name=Rondisk application.id=rondisk application.icon-name=rondisk media.role=Music"
[ "$found" = "$want" ] || fail "the stream is $found, not $want"
kill -TERM "$player"
ended_well "on SIGTERM"
echo "the stream shows in PipeWire as Rondisk"
