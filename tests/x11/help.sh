#!/usr/bin/env bash
# The help viewer on small and scaled screens, under openbox: its frame lies on the
# screen at 800x600 and on a 1280x800 screen at twice the scale (Xft.dpi 192), and it keeps
# its own size (680x620) on a 1024x768 one. A screenshot of each is saved in
# RONDISK_SCREENSHOTS (a temporary folder unless set). Exit 77 where a tool is missing.
set -u
viewer=$1
grab=$2
file=$3
shots=${RONDISK_SCREENSHOTS:-${TMPDIR:-/tmp}/rondisk-qt-screenshots-$(id -u)}
mkdir -p "$shots"
command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xprop >/dev/null &&
  command -v xwininfo >/dev/null && command -v xdotool >/dev/null || { echo "skipped: a tool is missing"; exit 77; }

# one SIZE SCALE NAME [OWN]: the viewer on a screen of SIZE at SCALE (QT_SCALE_FACTOR, and
# Xft.dpi for openbox's fonts); OWN: the size it must keep, in screen pixels.
one() (
  source "$(dirname "$0")/xsession.sh"
  start_xvfb "$1"
  xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$(($2 * 96))
"
  mkdir -p "$dir/config"
  XDG_CONFIG_HOME=$dir/config start_openbox --sm-disable || { echo "skipped: openbox did not start"; exit 77; }
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export QT_SCALE_FACTOR=$2
  export XDG_RUNTIME_DIR=$dir
  "$viewer" "$file" >"$dir/log" 2>&1 &
  player=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Rondisk help" | head -1)
  [ -n "$wid" ] || fail "the help viewer did not show at $1"
  sleep 1
  "$grab" "$shots/help-$3.png" || fail "no screenshot at $1"
  eval "$(xwininfo -id "$wid" | awk -F: '/Absolute upper-left X/{print "x=" $2} /Absolute upper-left Y/{print "y=" $2}
    / Width/{print "w=" $2} / Height/{print "h=" $2}' | tr -d ' ')"
  read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  screen_w=${1%x*} screen_h=${1#*x}
  echo "at $1, scale $2: ${w}x${h} at $x,$y, frame $left $right $top $bottom"
  [ "$((x - left))" -ge 0 ] && [ "$((y - top))" -ge 0 ] && [ "$((x + w + right))" -le "$screen_w" ] &&
    [ "$((y + h + bottom))" -le "$screen_h" ] || fail "the viewer's frame leaves the $1 screen"
  if [ -n "${4:-}" ]; then [ "${w}x${h}" = "$4" ] || fail "the viewer is ${w}x${h}, not its own $4, at $1"; fi
  kill "$player"
  player=
)

one 800x600 1 800x600 || exit $?
one 1280x800 2 2x || exit $?
one 1024x768 1 1024x768 680x620 || exit $?
echo "the help viewer fits its screen"
