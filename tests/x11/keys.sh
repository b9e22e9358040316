#!/usr/bin/env bash
# The keys of the Qt screen in a real X session with a window manager (Xvfb, openbox),
# typed through xdotool: Alt+? opens About; in CD Info the genre box drops, moves, takes
# and puts back its genre by key while the dialog stays open, a second Esc cancels, and
# OK stores the genre taken. What it checks is what the program leaves behind: its
# windows' titles, the catalogue, its exit. With RONDISK_SCREENSHOTS=DIR (and ImageMagick's
# import) it keeps pictures of the dropped list there. Exit 77 (skipped) where Xvfb,
# openbox or xdotool is missing.
set -u
rondisk=$1
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

dir=$(mktemp -d)
cleanup() {
  [ -n "${player:-}" ] && kill "$player" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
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

# Openbox as installed, less its own window menu on Alt+Space, so that the key reaches
# the program's system menu.
config=/etc/xdg/openbox/rc.xml
if [ -f "$config" ]; then
  sed '/<keybind key="A-space">/,/<\/keybind>/d' "$config" >"$dir/rc.xml"
  openbox --config-file "$dir/rc.xml" >/dev/null 2>&1 &
else
  openbox >/dev/null 2>&1 &
fi
wm=$!
if command -v wmctrl >/dev/null; then
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
else
  sleep 1
fi

mkdir -m 700 "$dir/run"
export XDG_RUNTIME_DIR=$dir/run XDG_CACHE_HOME=$dir/cache RONDISK_WINDIR=$dir/windows
export RONDISK_REGISTRY=$dir/registry.reg RONDISK_DRIVE=demo RONDISK_AUDIO=null
unset QT_QPA_PLATFORM
ini=$dir/windows/cdplayer.ini

"$rondisk" >"$dir/log" 2>&1 &
player=$!
timeout 20 xdotool search --sync --onlyvisible --name " by " >/dev/null || fail "the player window did not show"
sleep 0.5

key() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.3
  done
}
shows() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
appears() {
  for _ in $(seq 30); do shows "$1" && return 0; sleep 0.1; done
  return 1
}
goes() {
  for _ in $(seq 30); do shows "$1" || return 0; sleep 0.1; done
  return 1
}
# The program's windows on the screen, a popup menu or a dropped list among them.
windows() { xdotool search --onlyvisible --pid "$player" 2>/dev/null | wc -l; }
become() {
  for _ in $(seq 30); do [ "$(windows)" -eq "$1" ] && return 0; sleep 0.1; done
  return 1
}
picture() {
  [ -n "${RONDISK_SCREENSHOTS:-}" ] && command -v import >/dev/null && import -window root "$RONDISK_SCREENSHOTS/$1.png"
  return 0
}
genre() { tr -d '\r' <"$ini" | grep -qFx "Genre=$1" || fail "$2 (the catalogue: $(grep Genre "$ini" 2>/dev/null))"; }
# CD Info through the system menu (Alt+Space; "s" twice passes the greyed Size), the
# focus on the genre box after the artist and the title.
cdInfo() {
  key alt+space
  become 2 || fail "Alt+Space did not open the system menu"
  key s s Return
  appears "^CD Info$" || fail "CD Info did not open"
  key Tab Tab
}
# A key that drops the genre list (it shows as a window of its own), and one that
# closes it with CD Info still open.
drops() {
  key "$1"
  become 3 || fail "$1 did not drop the genre list"
}
closes() {
  key "$1"
  become 2 || fail "$1 did not close the genre list"
  shows "^CD Info$" || fail "$1 in the dropped list closed CD Info"
}

key alt+question
appears "^About Rondisk$" || fail "Alt+? did not open About"
key Escape
goes "^About Rondisk$" || fail "Esc did not close About"

# Esc in the dropped list puts back the genre (Rock, as an unknown disc has it) and
# leaves the dialog open; OK then stores it.
cdInfo
drops F4
key Down
picture x11-genre-dropped
closes Escape
key Return
goes "^CD Info$" || fail "Enter with the list closed did not press OK"
genre Rock "Esc did not put back the genre"

# Alt+Down, a letter, Alt+Up take Jazz; F4, Down, Enter take the next one; the dialog
# stays open through both, and OK stores the last.
cdInfo
drops alt+Down
key j
picture x11-genre-letter
closes alt+Up
drops F4
key Down
closes Return
key Return
goes "^CD Info$" || fail "OK did not close CD Info"
genre "Jazz + Funk" "the keys did not take the genres"

# Esc closes the dropped list, a second Esc cancels CD Info, which stores nothing.
cdInfo
drops F4
key Down
closes Escape
key Escape
goes "^CD Info$" || fail "the second Esc did not cancel CD Info"
genre "Jazz + Funk" "cancelling CD Info stored a genre"

key alt+o
for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
kill -0 "$player" 2>/dev/null && fail "Alt+O (Off) did not end the program"
wait "$player"; code=$?
player=
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "the keys worked on the Qt screen under a window manager"
