#!/usr/bin/env bash
# The player's sound stream in a private PipeWire session (pipewire, wireplumber, a null
# sink), through ALSA's pipewire device and through PipeWire's pulse server: on each route
# the stream and its node are named Rondisk, not "ALSA Playback" or "playback", with the
# program's id, icon and the music role. Before the session manager runs, the pulse server
# takes the stream and never starts it: the player says so and goes on without sound,
# still answering. A route is left out where its part is not installed (Debian's
# pipewire-alsa cannot stand beside pulseaudio); exit 77 (skipped) where neither is.
set -u
rondisk=$1
source "$(dirname "$0")/../x11/xsession.sh"
need pipewire wireplumber pw-cli pw-dump python3 dbus-run-session
routes=()
ls /usr/lib/*/alsa-lib/libasound_module_pcm_pipewire.so >/dev/null 2>&1 && routes+=(alsa:pipewire)
command -v pipewire-pulse >/dev/null && command -v pactl >/dev/null && routes+=(pulse)
[ ${#routes[@]} -gt 0 ] || { echo "skipped: neither PipeWire's ALSA plugin nor its pulse server is installed"; exit 77; }
# WirePlumber needs a session bus.
if [ -z "${PIPEWIRE_IN_SESSION:-}" ]; then
  PIPEWIRE_IN_SESSION=1 dbus-run-session -- bash "$0" "$@"
  exit $?
fi

mkdir -m 700 "$dir/run" "$dir/home"
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\r\n"Autoplay"="YES"\r\n' >"$dir/registry.reg"
play() {
  QT_QPA_PLATFORM=offscreen RONDISK_REGISTRY=$dir/registry.reg RONDISK_WINDIR=$dir/windows XDG_CACHE_HOME=$dir/cache \
    RONDISK_DRIVE=demo RONDISK_AUDIO=$1 "$rondisk" >"$dir/log" 2>&1 &
  player=$!
}

if [[ " ${routes[*]} " == *" pulse "* ]]; then
  start_pipewire pulse
  play pulse
  for _ in $(seq 100); do grep -q "does not start the stream" "$dir/log" && break; sleep 0.1; done
  grep -q "the sound server does not start the stream within 3 seconds" "$dir/log" ||
    fail "no word of the stream the server never started"
  kill -TERM "$player"
  ended_well "on SIGTERM, the server not starting its stream"
else
  start_pipewire
fi
start_wireplumber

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
want="media.name=Rondisk node.name=Rondisk application.name=Rondisk application.id=rondisk application.icon-name=rondisk media.role=Music"
for route in "${routes[@]}"; do
  play "$route"
  found=
  for _ in $(seq 200); do
    found=$(stream)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "no stream in PipeWire through $route"
  [ "$found" = "$want" ] || fail "through $route the stream is $found, not $want"
  grep -q "sound" "$dir/log" && fail "through $route: $(cat "$dir/log")"
  kill -TERM "$player"
  ended_well "on SIGTERM ($route)"
  for _ in $(seq 50); do [ -z "$(stream)" ] && break; sleep 0.1; done
done
echo "the stream shows in PipeWire as Rondisk through ${routes[*]}; a stream never started is reported"
