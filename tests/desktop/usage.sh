#!/usr/bin/env bash
# rondisk -h is --help; the environment is read in one place (platform/base/environment.cpp),
# and --help, which prints the list of variables, README's table and the man page's
# ENVIRONMENT name the same ones, so that none of them drifts from the list.
set -u
rondisk=$1 src=$2 root=$3
help=$("$rondisk" --help) || { echo "FAILED: --help ended with $?"; exit 1; }
[ "$("$rondisk" -h)" = "$help" ] || { echo "FAILED: -h differs from --help"; exit 1; }
status=0

readers=$(grep -rlE '\b(getenv|secure_getenv|qgetenv|qEnvironmentVariable[A-Za-z]*|temp_directory_path)\b' "$src" |
  sed "s|^$src/||" | grep -vxE 'platform/base/environment.cpp')
for f in $readers; do echo "FAILED: $f reads the environment itself (take it from rd::environment())"; status=1; done

# The names of --help's variable lines (two blanks, then the name) in one of its groups.
helpNames() { sed -n "/^$1/,/^\$/p" <<<"$help" | grep -oE '^  [A-Z][A-Z0-9_]+' | tr -d ' ' | sort -u; }
settings=$(helpNames 'Settings from the environment:')
desktop=$(helpNames 'Read as the desktop sets them:')
[ -n "$settings" ] && [ -n "$desktop" ] || { echo "FAILED: --help lists no variables"; exit 1; }
all=$(printf '%s\n%s\n' "$settings" "$desktop" | sort -u)

# README's table of settings: the first cell of each row.
readme=$(sed -n '/^| Variable |/,/^$/p' "$root/README.md" | grep -oE '^\| `[A-Z][A-Z0-9_]+`' | grep -oE '[A-Z][A-Z0-9_]+' | sort -u)
# The man page's ENVIRONMENT: the names on the line after each .TP.
man=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH [^E]/p' "$root/desktop/rondisk.1" | grep -A1 '^\.TP' |
  grep -E '^\.(B|BR|BI) ' | grep -oE '\b[A-Z][A-Z0-9_]{2,}\b' | sort -u)

differ() {  # what: expected actual
  local missing extra
  missing=$(comm -23 <(echo "$2") <(echo "$3")) extra=$(comm -13 <(echo "$2") <(echo "$3"))
  [ -z "$missing" ] || { echo "FAILED: $1 does not name: $(echo $missing)"; status=1; }
  [ -z "$extra" ] || { echo "FAILED: $1 names what the list has not: $(echo $extra)"; status=1; }
}
differ "README's table" "$settings" "$readme"
differ "the man page's ENVIRONMENT" "$all" "$man"
[ $status -eq 0 ] && echo "--help, README and the man page name all of: $(echo $all)"
exit $status
