#!/usr/bin/env bash
# The player in a real X session (Xvfb), used by mouse and keyboard through xdotool:
# play, a programmed track, the door, CD Info, Settings, Off. What it checks is what the
# program leaves behind: the sound it wrote, the catalogue, the registry, its exit.
# Exit 77 (skipped) where Xvfb or xdotool is missing.
set -u
rondisk=$1
source "$(dirname "$0")/xsession.sh"
need Xvfb xdotool

start_xvfb
player_env demo "wav:$dir/out.wav"

"$rondisk" >"$dir/log" 2>&1 &
player=$!
find_player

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
ends Off
echo "the player worked by mouse and keyboard in an X session"
