#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# --help and --version of kn330, kn330ctl and kn330-sim: both answer on
# standard output with exit status 0, the version is the Debian package's
# (debian/changelog), and the window answers them without a display. -V is
# --version in all three, and -v means nothing in any (so it is never taken
# for "verbose" in one and "version" in another). Every line of the help fits
# an 80-column terminal. The window's own command-line mistakes end with
# status 2 and one line, in the window's language, also without a display.
#
# Environment: KN330_PROGRAMS (kn330:kn330ctl:kn330-sim, the built programs),
# KN330_SOURCE_DIR.
set -euo pipefail
IFS=: read -r kn330 kn330ctl kn330_sim <<<"${KN330_PROGRAMS:?}"
source=${KN330_SOURCE_DIR:?}
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kn330-cmdline.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# run NAME PROGRAM ARGS...: status, stdout and stderr into $scratch/NAME.*
run() {
  local name=$1
  shift
  set +e
  "$@" >"$scratch/$name.out" 2>"$scratch/$name.err"
  echo $? >"$scratch/$name.status"
  set -e
}
expect() { # NAME STATUS STDOUT-FIRST-LINE-PATTERN STDERR-PATTERN ("" = must be empty)
  local name=$1 status=$2 out=$3 err=$4
  [ "$(cat "$scratch/$name.status")" = "$status" ] ||
    fail "$name: status $(cat "$scratch/$name.status"), expected $status; stderr: $(cat "$scratch/$name.err")"
  if [ -n "$out" ]; then
    head -n1 "$scratch/$name.out" | grep -Eq "$out" || fail "$name: first line '$(head -n1 "$scratch/$name.out")' is not /$out/"
  else
    [ ! -s "$scratch/$name.out" ] || fail "$name: wrote to standard output: $(head -n1 "$scratch/$name.out")"
  fi
  if [ -n "$err" ]; then
    grep -Eq "$err" "$scratch/$name.err" || fail "$name: standard error '$(cat "$scratch/$name.err")' is not /$err/"
  else
    [ ! -s "$scratch/$name.err" ] || fail "$name: wrote to standard error: $(cat "$scratch/$name.err")"
  fi
}

# The window answers --help and --version before Qt's GUI starts: with no
# display at all, and xcb asked for, any GUI start would abort.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
# A mistake on the window's command line is told without a display too, in
# the window's language (not Qt's plugin loader aborting on the way).
nogui=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
english=(LANGUAGE= LC_ALL=en_US.UTF-8 LC_MESSAGES= LANG=en_US.UTF-8)
polish=(LANGUAGE= LC_ALL=pl_PL.UTF-8 LC_MESSAGES= LANG=pl_PL.UTF-8)

# name                 status  first line of stdout             stderr      command
while read -r name status out err command; do
  [ "$err" = - ] && err=""
  [ "$out" = - ] && out=""
  out=${out//VERSION/$version}
  eval "run $name $command"
  expect "$name" "$status" "$out" "$err"
done <<EOF_CASES
kn330-help           0  ^Usage:.kn330.                    -           "\${nodisplay[@]}" "$kn330" --help
kn330-h              0  ^Usage:.kn330.                    -           "\${nodisplay[@]}" "$kn330" -h
kn330-version        0  ^kn330.VERSION$                   -           "\${nodisplay[@]}" "$kn330" --version
kn330-V              0  ^kn330.VERSION$                   -           "\${nodisplay[@]}" "$kn330" -V
kn330-v              2  -                                 ^kn330:.*v  env QT_QPA_PLATFORM=offscreen "$kn330" -v
kn330-help-qt-option 0  ^Usage:.kn330.                    -           "\${nodisplay[@]}" "$kn330" -platform xcb --help
kn330-unknown        2  -                                 ^kn330:.*bogus  env QT_QPA_PLATFORM=offscreen "$kn330" --bogus
kn330-unknown-en     2  -                                 ^kn330:.Unknown.option.'bogus'\..\(try.--help\)$  "\${nogui[@]}" "\${english[@]}" "$kn330" --bogus
kn330-unknown-pl     2  -                                 ^kn330:.*bogus.*\(zobacz.--help\)$  "\${nogui[@]}" "\${polish[@]}" "$kn330" --bogus
kn330-unknown-qt-opt 2  -                                 ^kn330:.*bogus  "\${nogui[@]}" "\${english[@]}" "$kn330" -style fusion --bogus -platform=xcb
kn330-two-files      2  -                                 ^kn330:.one.settings.file.at.most  "\${nogui[@]}" "\${english[@]}" "$kn330" a.okt b.okt
kn330-two-files-pl   2  -                                 ^kn330:.najwyżej.jeden.plik  "\${nogui[@]}" "\${polish[@]}" "$kn330" a.okt b.okt
kn330ctl-help        0  ^Usage:.kn330ctl.                 -           "$kn330ctl" --help
kn330ctl-version     0  ^kn330ctl.VERSION$                -           "$kn330ctl" --version
kn330ctl-V           0  ^kn330ctl.VERSION$                -           "$kn330ctl" -V
kn330ctl-v           2  -                                 ^kn330ctl:.*v  "$kn330ctl" -v
kn330-sim-help       0  ^Usage:.kn330-sim.                -           "$kn330_sim" --help
kn330-sim-version    0  ^kn330-sim.VERSION$               -           "$kn330_sim" --version
kn330-sim-V          0  ^kn330-sim.VERSION$               -           "$kn330_sim" -V
kn330-sim-v          2  -                                 ^kn330-sim:.*-v  "$kn330_sim" -v
EOF_CASES

# What help2man needs of --version: the copyright and the licence after the
# first line; and the help names every option the program takes.
for program in "$kn330" "$kn330ctl" "$kn330_sim"; do
  "$program" --version | grep -q '^Copyright (C) the kn330 developers$' || fail "$program --version: no copyright line"
  "$program" --version | grep -q 'MIT' || fail "$program --version: no licence"
  # Read whole first: grep -q leaves at its first match, and a help longer
  # than one pipe write would then end in SIGPIPE under pipefail.
  help=$("$program" --help)
  grep -q -- '--version' <<<"$help" || fail "$program --help does not name --version"
  grep -q -- '-V, --version' <<<"$help" || fail "$program --help does not name -V"
  # Counted in characters, not bytes: the help quotes the window's Polish.
  while IFS= read -r line; do
    [ "$(LC_ALL=C.UTF-8 bash -c 'printf %s "${#1}"' _ "$line")" -le 80 ] ||
      fail "$(basename "$program") --help has a line over 80 columns: $line"
  done <<<"$help"
done
grep -q 'FILE' <<<"$("$kn330" --help)" || fail "kn330 --help does not say what FILE does"

[ "$failures" -eq 0 ] || exit 1
echo "--help and --version of the three programs: all checks passed (version $version)"
