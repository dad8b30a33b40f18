#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# The main window wires controllers and forwards to them; the work is done
# elsewhere. Counts the TForm1 member functions whose body is longer than
# three lines (the lines between its braces) and fails when there are more
# than the limit below. The limit only ever goes down, as work moves out of
# the window into controllers; the aim is fewer than 20.
# Usage: check_window_methods.sh [SOURCE_DIR] [--list]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
limit=11

# A definition starts at the left margin and names TForm1::; its body runs
# from the line where the braces first open to the line where they close.
# Braces inside string and character literals are not expected here.
long=$(find app programming/ui settings/ui -name '*.cpp' | sort | xargs awk '
  function flush() { if (name != "" && body > 3) printf "%s:%d %s %d\n", file, start, name, body }
  FNR == 1 { file = FILENAME; depth = 0; name = ""; opened = 0 }
  depth == 0 && match($0, /^([A-Za-z_].*)?TForm1::[~A-Za-z_0-9]+\(/) {
    name = substr($0, RSTART, RLENGTH - 1); sub(/.*TForm1::/, "", name)
    start = FNR; opened = 0
  }
  {
    line = $0
    n_open = gsub(/{/, "{", line); n_close = gsub(/}/, "}", line)
    if (name != "" && !opened && depth == 0 && n_open > 0 && n_open == n_close) { name = "" }
    if (name != "" && !opened && n_open > n_close && depth == 0) { opened = FNR }
    depth += n_open - n_close
    if (name != "" && opened && depth == 0) {
      body = FNR - opened - 1; flush(); name = ""; opened = 0
    }
  }')
count=$(printf '%s' "$long" | grep -c . || true)
[ "${2:-}" = --list ] && printf '%s\n' "$long"
if [ "$count" -gt "$limit" ]; then
  printf 'check_window_methods: %d TForm1 functions have a body longer than three lines (at most %d):\n%s\n' \
    "$count" "$limit" "$long" >&2
  exit 1
fi
echo "check_window_methods: $count TForm1 functions with a body longer than three lines (at most $limit)"
