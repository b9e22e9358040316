#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a layer above it. The table below is
# the layering of the tree (docs/design.md tells it in words): each folder names the
# folders it builds on directly; what they build on is allowed too.
set -euo pipefail
src=${1:?usage: includes.sh SRC_DIR}

declare -A uses=(
  [platform/base]=""
  [platform/api]=""
  [platform/winapi.h]="platform/api"
  [platform/kernel]="platform/api platform/base"
  [platform/gdi]="platform/kernel"
  [platform/profile]="platform/kernel"
  [platform/registry]="platform/kernel"
  [platform/user]="platform/gdi platform/winapi.h"
  [platform/shell]="platform/user"
  [platform/audio]="platform/base"
  [platform/audio/alsa]="platform/audio"
  [platform/audio/wav]="platform/audio"
  [platform/audio/null]="platform/audio"
  [platform/audio/choice]="platform/audio/alsa platform/audio/wav platform/audio/null"
  [platform/mci]="platform/kernel"
  [platform/mci/drives/sim]="platform/mci"
  [platform/mci/drives/cdio]="platform/mci platform/audio/choice"
  [platform/mci/drives/choice]="platform/mci/drives/sim platform/mci/drives/cdio"
  [screens/headless]="platform/user"
  [screens/qt]="platform/shell"
  [screens/qt/mpris]="screens/qt platform/mci"
  [afx]="platform/winapi.h"
  [res]="platform/winapi.h"
  [program]="afx res"
  [start]="program screens/qt/mpris"
  [main.cpp]="start platform/mci/drives/choice"
)
program_folders="app cdaudio discinfo settings ui about"
# The program's folders are one layer (each defines CPlayerDlg members of its own); between
# them only these headers are shared.
program_shared="app/PlayerDlg.h about/AboutDlg.h settings/RegistryKey.h"

# The folder a path of src/ belongs to: the longest entry of the table that holds it.
folder_of() {
  local p=$1 best=""
  local first=${p%%/*}
  for f in $program_folders; do [ "$first" = "$f" ] && { echo program; return; }; done
  for f in "${!uses[@]}"; do
    if [ "$p" = "$f" ] || [[ $p == "$f"/* ]]; then
      [ ${#f} -gt ${#best} ] && best=$f
    fi
  done
  echo "${best:-?}"
}

# Everything a folder may include: itself and, transitively, what it builds on.
declare -A allowed=()
closure() {
  local f=$1 d
  [ -n "${allowed[$f]+x}" ] && return
  allowed[$f]=" $f "
  for d in ${uses[$f]}; do
    closure "$d"
    allowed[$f]+="${allowed[$d]} "
  done
}
for f in "${!uses[@]}"; do closure "$f"; done

status=0
cd "$src"
while IFS= read -r file; do
  from=$(folder_of "$file")
  if [ "$from" = "?" ]; then
    echo "$file: in no folder of the layer table" >&2
    status=1
    continue
  fi
  while IFS= read -r inc; do
    to=$(folder_of "$inc")
    [ "$to" = "?" ] && continue  # a header beside the file, or a system header in quotes
    if [ "$from" = program ] && [ "$to" = program ] && [ "${file%%/*}" != "${inc%%/*}" ]; then
      case " $program_shared " in
        *" $inc "*) ;;
        *) echo "$file includes $inc: between the program's folders only $program_shared are shared" >&2; status=1 ;;
      esac
      continue
    fi
    case "${allowed[$from]}" in
      *" $to "*) ;;
      *) echo "$file includes $inc: $from does not build on $to" >&2; status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
exit $status
