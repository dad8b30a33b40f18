#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# The folders are the layers: every quoted include between source folders
# must point down (README, "Layout of the code"), and no CMakeLists may build
# another folder's sources. Usage: check_layers.sh [SOURCE_DIR] (default: this tree)
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# What each folder may include besides itself. The window layer (app/ and the
# ui/ subfolders) is one layer; the tools sit beside it and never reach it.
declare -A may=(
  [base]=""
  [translations]="base"
  [formats]="base"
  [serial]="base"
  [settings]="base formats serial"
  [programming]="base formats serial settings"
  [journal]="base formats serial settings programming"
  [app]="base translations formats serial settings programming journal programming/ui settings/ui"
  [programming/ui]="base translations formats serial settings programming journal app settings/ui"
  [settings/ui]="base translations formats serial settings programming journal app programming/ui"
  [tools/sim]="base formats"
  [tools/kn330ctl]="base translations formats serial settings programming journal"
)
folders=(base translations formats serial settings programming journal app programming/ui settings/ui
         tools/sim tools/kn330ctl)

# The folder a source file belongs to: the deepest listed folder holding it.
folder_of() {
  local dir=${1%/*} f
  for f in programming/ui settings/ui tools/sim tools/kn330ctl; do
    [ "$dir" = "$f" ] && { echo "$f"; return; }
  done
  echo "${dir%%/*}"
}

# Header name -> the folders holding a header of that name.
declare -A holders=()
for f in "${folders[@]}"; do
  for h in "$f"/*.h; do
    [ -e "$h" ] || continue
    name=${h##*/}
    holders[$name]="${holders[$name]:-} $f"
  done
done

failures=0
fail() { printf 'check_layers: %s\n' "$*" >&2; failures=$((failures + 1)); }

for f in "${folders[@]}"; do
  for src in "$f"/*.cpp "$f"/*.h; do
    [ -e "$src" ] || continue
    own=$(folder_of "$src")
    while IFS= read -r name; do
      # A quoted include finds the includer's own folder first.
      [ -e "$own/$name" ] && continue
      read -r -a where <<<"${holders[${name##*/}]:-}"
      [ ${#where[@]} -eq 0 ] && continue   # generated or system header
      if [ ${#where[@]} -gt 1 ]; then
        fail "$src includes \"$name\", a name held by ${where[*]}: give each its own name"
        continue
      fi
      case " ${may[$own]} " in
        *" ${where[0]} "*) ;;
        *) fail "$src ($own) includes $name of ${where[0]}: not a layer below" ;;
      esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$src")
  done
done

# Sources named by path into another folder.
while IFS= read -r hit; do
  fail "a CMakeLists builds another folder's file: $hit"
done < <(find . -name CMakeLists.txt -not -path './build*' -not -path './obj-*' -not -path './debian/*' |
           sort | xargs grep -n -E '(\.\./|\$\{(CMAKE|PROJECT)_SOURCE_DIR\}/)[A-Za-z_/]+\.(cpp|h)\b' || true)

[ "$failures" -eq 0 ] && echo "check_layers: every include points down the layers"
[ "$failures" -eq 0 ]
