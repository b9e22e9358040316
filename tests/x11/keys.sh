#!/usr/bin/env bash
# The keys of the Qt screen in a real X session with a window manager (Xvfb, openbox),
# typed through xdotool: Alt+? opens About; in CD Info the genre box drops, moves, takes
# and puts back its genre by key while the dialog stays open, a second Esc cancels, and
# OK stores the genre taken; a door rescan behind each dialog leaves it its keyboard;
# the arrows move through the mode radios and Settings' colours. What it checks is what
# the program leaves behind: its windows' titles, the sound, the catalogue, the
# registry, its exit. With RONDISK_SCREENSHOTS=DIR (and ImageMagick's import) it keeps
# pictures of the dropped list there. Exit 77 (skipped) where Xvfb, openbox or xdotool
# is missing.
set -u
rondisk=$1
source "$(dirname "$0")/xsession.sh"
need Xvfb openbox xdotool

start_xvfb
# Openbox as installed, less its own window menu on Alt+Space, so that the key reaches
# the program's system menu.
config=/etc/xdg/openbox/rc.xml
if [ -f "$config" ]; then
  sed '/<keybind key="A-space">/,/<\/keybind>/d' "$config" >"$dir/rc.xml"
  start_openbox --config-file "$dir/rc.xml"
else
  start_openbox
fi

player_env demo "wav:$dir/out.wav"
ini=$dir/windows/cdplayer.ini

"$rondisk" >"$dir/log" 2>&1 &
player=$!
find_player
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

# A door rescan behind each dialog, with another genre in the catalogue so that the
# display changes: the dialog keeps its focus, Tab and Esc still work, and Esc closes it.
rescanBehind() {
  click 94 23                      # E opens the door
  sed -i "s/^Genre=.*$/Genre=$1\r/" "$ini"
  click 94 23                      # E closes it; the disc is read again after 4.5 s
  key $2
  appears "$3" || fail "$2 did not open $3"
  sleep 5
  key Tab Escape
  goes "$3" || fail "after a rescan behind $3, Esc did not close it"
}
rescanBehind Blues "alt+space s s Return" "^CD Info$"
rescanBehind Soul "alt+space o" "^Settings$"
rescanBehind Tango alt+question "^About Rondisk$"
genre Tango "the test did not edit the catalogue"

# Alt+N is Normal; Down goes to Single, then Program, whose empty program plays nothing.
key alt+n Down Down
click 122 8                        # play
grows && fail "the arrows did not reach the Program radio: play played"
# Settings: Alt+B is Blue, Down goes to Pink, then Green; OK stores it.
key alt+space o
appears "^Settings$" || fail "Settings did not open"
key alt+b Down Down Return
goes "^Settings$" || fail "Enter did not press OK in Settings"
grep -q '"Color"="GREEN"' "$dir/registry.reg" || fail "the arrows did not reach Green ($(grep Color "$dir/registry.reg"))"

key alt+o
ends "Alt+O (Off)"
echo "the keys worked on the Qt screen under a window manager"
