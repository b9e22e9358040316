#!/usr/bin/env bash
# rondisk -h is --help, and the help names every environment variable the sources read
# (getenv and the helpers around it), so that a new setting cannot go unsaid.
set -u
rondisk=$1 src=$2
help=$("$rondisk" --help) || { echo "FAILED: --help ended with $?"; exit 1; }
[ "$("$rondisk" -h)" = "$help" ] || { echo "FAILED: -h differs from --help"; exit 1; }
status=0
names=$(grep -rhoE '(getenv|has|envDir|companion)\("[A-Z][A-Z0-9_]*"' "$src" | grep -oE '"[A-Z0-9_]+"' | tr -d '"' | sort -u)
[ -n "$names" ] || { echo "FAILED: no environment variable found in $src"; exit 1; }
for name in $names; do
  grep -qw -- "$name" <<<"$help" || { echo "FAILED: --help does not name $name"; status=1; }
done
[ $status -eq 0 ] && echo "--help names all of: $(echo $names)"
exit $status
