#!/usr/bin/env bash
# The install tree: cmake --install into a temporary prefix holds the program, the help
# viewer and the help file side by side, the menu entry, the icons, the metainfo, the
# man page, the copyright and the changelog, and the validators accept them; lintian
# finds no error and no warning in the Debian package. Then the installed program,
# started as its menu entry starts it (in its Path, on a disc image), shows, plays,
# opens its help in the viewer from the About box and from the system menu, and quits.
# The session part needs Xvfb and xdotool (exit 77, skipped, where they are missing).
set -u
build=$1
source "$(dirname "$0")/../x11/xsession.sh"
# The help viewers this test made run from its own prefix: ended by their ids.
close_viewers() {
  for pid in $(pgrep -f "$dir/prefix/libexec/rondisk/rondisk-helpviewer"); do kill "$pid" 2>/dev/null; done
  sleep 0.5
}
cleanup_own() {
  [ -n "${player:-}" ] && wait "$player" 2>/dev/null  # before its display goes
  close_viewers
}

prefix=$dir/prefix
cmake --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; fail "cmake --install"; }

# The tree.
program=$prefix/libexec/rondisk
[ -x "$program/rondisk" ] && [ ! -L "$program/rondisk" ] || fail "no program in $program"
[ -x "$program/rondisk-helpviewer" ] || fail "no help viewer beside the program"
[ "$(readlink -f "$prefix/bin/rondisk")" = "$program/rondisk" ] || fail "bin/rondisk does not lead to the program"
[ -f "$prefix/share/rondisk/rondisk.hlp" ] || fail "no help file under share/rondisk"
[ "$(readlink -f "$program/rondisk.hlp")" = "$prefix/share/rondisk/rondisk.hlp" ] || fail "no help file in the program directory"
cmp -s "$program/rondisk.hlp" "$(dirname "$0")/../../help/rondisk.hlp" || fail "the installed help file differs"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/rondisk.png
  [ -f "$icon" ] || fail "no $size px icon"
  # The PNG's own width and height (IHDR), big-endian at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the $size px icon is $w by $h"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/rondisk.svg" || fail "no scalable icon"
man=$prefix/share/man/man1/rondisk.1.gz
[ -f "$man" ] || fail "no compressed man page"
for word in RONDISK_DRIVE registry.reg cdplayer.ini demo.cue; do
  gzip -dc "$man" | grep -q "$word" || fail "the man page does not tell of $word"
done
command -v mandoc >/dev/null || fail "no mandoc to check the man page (scripts/install-deps installs it)"
mandoc -T lint "$man" || fail "mandoc -T lint has something to say of the man page"
doc=$prefix/share/doc/rondisk
head -1 "$doc/copyright" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not machine-readable"
grep -qx "License: GPL-3.0-or-later" "$doc/copyright" || fail "the copyright file names no GPL-3.0-or-later"
gzip -dc "$doc/changelog.gz" | head -1 | grep -q "^rondisk (3.0) " || fail "no changelog of version 3.0"
desktop=$prefix/share/applications/rondisk.desktop
metainfo=$prefix/share/metainfo/com.kelmora.rondisk.metainfo.xml
[ -f "$desktop" ] && [ -f "$metainfo" ] || fail "no desktop entry or metainfo"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "$prefix/bin/rondisk %u" ] || fail "Exec is $(entry Exec)"
[ "$(entry Path)" = "$program" ] || fail "Path is $(entry Path)"
[ "$(entry GenericName)" = "CD Player" ] || fail "GenericName is $(entry GenericName)"
[ "$(entry Categories)" = "AudioVideo;Audio;Player;" ] || fail "Categories are $(entry Categories)"
[ "$(entry MimeType)" = "x-content/audio-cdda;" ] || fail "MimeType is $(entry MimeType)"
[ "$(entry Icon)" = "rondisk" ] || fail "Icon is $(entry Icon)"
grep -q '<launchable type="desktop-id">rondisk.desktop</launchable>' "$metainfo" || fail "no launchable in the metainfo"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "no project licence in the metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$metainfo" >"$dir/appstream.log" 2>&1 ||
  { cat "$dir/appstream.log"; fail "appstreamcli validate"; }
"$prefix/bin/rondisk" --version | grep -q "Rondisk 3.0" || fail "rondisk --version"
"$program/rondisk-helpviewer" --version | grep -q "Rondisk 3.0" || fail "rondisk-helpviewer --version"
echo "the install tree is complete and valid"

# The Debian package: the same tree under /usr, with every runtime dependency named.
if command -v dpkg-deb >/dev/null && command -v cpack >/dev/null; then
  cpack -G DEB -B "$dir/package" --config "$build/CPackConfig.cmake" >"$dir/cpack.log" 2>&1 ||
    { cat "$dir/cpack.log"; fail "cpack"; }
  deb=$(ls "$dir"/package/rondisk_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "cpack made no rondisk_VERSION_ARCH.deb"
  depends=$(dpkg-deb -f "$deb" Depends)
  font=$(sed -n 's/^RONDISK_FONT_PACKAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
  for package in libqt6widgets6 libqt6dbus6 libcdio19 libcdio-paranoia2 libasound2 zlib1g "$font"; do
    grep -qw -- "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
  done
  dpkg-deb -x "$deb" "$dir/unpacked"
  [ "$(readlink "$dir/unpacked/usr/bin/rondisk")" = "../libexec/rondisk/rondisk" ] || fail "the package's bin/rondisk"
  grep -qx "Path=/usr/libexec/rondisk" "$dir/unpacked/usr/share/applications/rondisk.desktop" ||
    fail "the package's menu entry does not start in /usr/libexec/rondisk"
  grep -qx "Exec=/usr/bin/rondisk %u" "$dir/unpacked/usr/share/applications/rondisk.desktop" ||
    fail "the package's menu entry does not start /usr/bin/rondisk"
  # Errors and warnings, and the notes on hardening and stripping that lintian gives as
  # information only. A sanitized or fuzzing build has no fortified calls (the sanitizers
  # take those functions over): there that note is expected.
  command -v lintian >/dev/null || fail "no lintian to check the package (scripts/install-deps installs it)"
  lintian --allow-root -EvIL +pedantic "$deb" >"$dir/lintian.log" 2>&1
  [ $? -le 1 ] || { cat "$dir/lintian.log"; fail "lintian did not run"; }
  expected='^$'
  grep -qE '^RONDISK_(SANITIZE|FUZZ):BOOL=ON$' "$build/CMakeCache.txt" && expected='hardening-no-fortify-functions'
  if grep -vE "$expected" "$dir/lintian.log" | grep -E '^[EW]: |hardening-|binary-has-unneeded-section'; then
    fail "lintian finds fault with the package"
  fi
  echo "the package is $(basename "$deb")"
fi

need Xvfb xdotool

# A disc image of two tracks of noise.
head -c $((2352 * 600)) /dev/urandom >"$dir/disc.bin"
printf 'FILE "disc.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n' >"$dir/disc.cue"

start_xvfb
player_env "$dir/disc.cue" "wav:$dir/out.wav"
export HOME=$dir XDG_CONFIG_HOME=$dir/config
unset RONDISK_HELPVIEWER DBUS_SESSION_BUS_ADDRESS

# As the menu entry starts it: in its Path, its Exec with no file for %u.
exec_line=$(entry Exec)
(cd "$(entry Path)" && exec ${exec_line% %u}) >"$dir/log" 2>&1 &
player=$!
find_player
click 122 8
grows || fail "play wrote no sound"
click 143 8

viewer_shown() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "Rondisk" 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done |
      grep -q "help\|guide" && return 0
    sleep 0.1
  done
  return 1
}

click 232 8                      # ? opens the About box
xdotool search --sync --onlyvisible --name "^About Rondisk$" >/dev/null || fail "the About box did not open"
xdotool key alt+h; sleep 0.6     # its Help button
viewer_shown || fail "Help in the About box opened no help viewer"
grep -qa "$program/rondisk.hlp" /proc/"$(pgrep -f "$program/rondisk-helpviewer" | head -1)"/cmdline ||
  fail "the viewer did not get the help file of the program directory"
close_viewers
wid_about=$(xdotool search --onlyvisible --name "^About Rondisk$" | head -1)
xdotool windowactivate --sync "$wid_about" 2>/dev/null; xdotool key Return; sleep 0.6

# The system menu's "Rondisk help" looks in the current directory: the entry's Path.
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key alt+space; sleep 0.5
xdotool key Up Up Up Return; sleep 0.6
viewer_shown || fail "Rondisk help of the system menu opened no help viewer"
close_viewers

click 22 23                      # Off
ends Off
echo "the installed player showed, played, opened its help twice and quit"
