#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# Bash completion of kn330ctl and kn330-sim, as bash-completion loads it,
# against the built programs: what a TAB offers after each command line.
#
# Environment: KN330_PROGRAMS (kn330:kn330ctl:kn330-sim, the built programs),
# KN330_SOURCE_DIR; KN330_COMPLETIONS, the folder of the completion scripts
# (default: the source's packaging/completions; packaging/check-deb points it
# and the programs at an installed package).
set -uo pipefail
IFS=: read -r _ kn330ctl kn330_sim <<<"${KN330_PROGRAMS:?}"
completions=${KN330_COMPLETIONS:-${KN330_SOURCE_DIR:?}/packaging/completions}
PATH=$(dirname "$kn330ctl"):$(dirname "$kn330_sim"):$PATH

# bash-completion's helpers (_init_completion, _filedir), then ours.
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || exit 1
for script in kn330ctl kn330-sim; do
  # shellcheck disable=SC1090
  source "$completions/$script" || exit 1
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kn330-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch a.okt b.vis notes.txt
mkdir sub

failures=0
# offers LINE: the sorted, space-separated words a TAB at the end of LINE offers.
offers() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  local function
  function=$(complete -p "${COMP_WORDS[0]}" | sed -E 's/.* -F ([^ ]+) .*/\1/')
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}
check() { # LINE EXPECTED
  local got
  got=$(offers "$1")
  [ "$got" = "$2" ] || { echo "FAIL: '$1<TAB>' offers '$got', expected '$2'" >&2; failures=$((failures + 1)); }
}

# COM1 to COM4 point nowhere, but COM2 is a device that is there.
export KN330_COM1=/nonexistent/com1 KN330_COM2=/dev/null KN330_COM3=/nonexistent/com3 KN330_COM4=/nonexistent/com4

sim_options=$("$kn330_sim" --help | grep -oE '^  --[a-z-]+' | sort | xargs)

#     command line                                  what TAB offers
check 'kn330ctl '                                   'encode frequency journal ports program save show'
check 'kn330ctl pr'                                 'program'
check 'kn330ctl --'                                 '--help --version'
check 'kn330ctl show '                              'a.okt b.vis sub'
check 'kn330ctl show --'                            '--format --help --json'
check 'kn330ctl show a.okt '                        '--format --help --json'
check 'kn330ctl program a.okt --'                   '--as-loaded --code-file --code-stdin --format --help --json --port --quick --set'
check 'kn330ctl program a.okt --port '              'COM2'
check 'kn330ctl program a.okt --port COM2 --format ' 'dec mul nok okt vis'
check 'kn330ctl program --format okt a.okt --code-file ' 'a.okt b.vis notes.txt sub'
check 'kn330ctl save --set Nr_nad_okt=1 '           'a.okt b.vis notes.txt sub'
check 'kn330ctl save x.okt --'                      '--format --from --help --set'
check 'kn330ctl save x.okt --from '                 'a.okt b.vis notes.txt sub'
check 'kn330ctl frequency '                         'A B C D'
check 'kn330ctl frequency --port COM2 '             'A B C D'
check 'kn330ctl ports --'                           '--help --json'
check 'kn330ctl journal --'                         '--csv --export --format --help --json --since --transmitter'
check 'kn330ctl journal --format '                  'dec frequency mul nok okt vis'
check 'kn330ctl journal --export '                  'a.okt b.vis notes.txt sub'
check 'kn330-sim --'                                "$sim_options"
check 'kn330-sim --format '                         'dec mul nok okt vis'
check 'kn330-sim --series '                         ''
check 'kn330-sim --link '                           'a.okt b.vis notes.txt sub'
check 'kn330-sim --fast --co'                       '--code --corrupt-echo'

# With no COM device present, all four are offered.
export KN330_COM2=/nonexistent/com2
check 'kn330ctl frequency B --port '                'COM1 COM2 COM3 COM4'

[ "$failures" -eq 0 ] || exit 1
echo "bash completion of kn330ctl and kn330-sim: all checks passed"
