#!/usr/bin/env bash
# Runs test programs as the user nobody (65534), each with a gtest filter:
#   as-nobody.sh PROGRAM FILTER [PROGRAM FILTER...]
# Root passes every permission check, so the tests of read-only and unreadable files skip
# themselves as root; CI runs as root, and this is where they run for real. Not root: exit
# 77 (skipped), as those tests ran already as this user. Each program is copied into a
# fresh folder that nobody owns, which is its HOME and TMPDIR; a test that fails, or
# skips, fails the run, except where its FILTER begins with "?": a test that needs what a
# machine may refuse (a namespace of its own) and says why it skips. No user is created.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the permission tests ran as this user already"
  exit 77
fi
if [ $# -lt 2 ] || [ $(($# % 2)) -ne 0 ]; then
  echo "usage: as-nobody.sh PROGRAM FILTER [PROGRAM FILTER...]" >&2
  exit 2
fi
# In /tmp, which every user can reach (a TMPDIR of root's may not be).
home=$(mktemp -d /tmp/rondisk-nobody-XXXXXX)
trap 'rm -rf "$home"' EXIT
chmod 0755 "$home"
if command -v setpriv >/dev/null; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
  as_nobody=(runuser -u "$(getent passwd 65534 | cut -d: -f1)" --)
fi
# The sanitizer build's suppressions, where nobody can read them.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
  cp "${BASH_REMATCH[1]}" "$home/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$home/lsan.supp}
fi

status=0
while [ $# -gt 0 ]; do
  program=$1 filter=$2 may_skip=
  shift 2
  [ "${filter#\?}" != "$filter" ] && { filter=${filter#\?}; may_skip=1; }
  name=$(basename "$program")
  work="$home/$name"
  mkdir -p "$work/tmp"
  cp "$program" "$work/$name"
  chown -R 65534:65534 "$work"
  log="$home/$name.log"
  set +e
  (cd "$work" && env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
     HOME="$work" TMPDIR="$work/tmp" TEST_TMPDIR="$work/tmp" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
     "${as_nobody[@]}" "./$name" --gtest_filter="$filter") > "$log" 2>&1
  code=$?
  set -e
  ran=$(grep -Eo '^\[  PASSED  \] [0-9]+' "$log" | grep -Eo '[0-9]+$' || echo 0)
  if [ $code -eq 0 ] && [ -n "$may_skip" ] && grep -q '^\[  SKIPPED \] [0-9]' "$log"; then
    echo "as nobody: $name ($filter) skipped: $(grep -m1 -A1 ': Skipped$' "$log" | tail -1)"
  elif [ $code -ne 0 ] || grep -q '^\[  SKIPPED \]' "$log" || [ "$ran" -eq 0 ]; then
    cat "$log"
    echo "as nobody: $name ($filter) failed, skipped or ran nothing"
    status=1
  else
    echo "as nobody: $name ($filter): $ran passed"
  fi
done
exit $status
