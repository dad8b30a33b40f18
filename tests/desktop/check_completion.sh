#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# Bash completion of kn330ctl and kn330-sim, as bash-completion loads it,
# against the built programs: what a TAB offers after each command line. The
# serial devices are a made-up machine under KN330_DEVICE_ROOT: one adapter
# with its /dev/serial/by-id name.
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
mkdir "$work/files" && cd "$work/files" || exit 1
touch a.okt b.vis notes.txt
mkdir sub
mkdir -p "$work/devices/dev/serial/by-id"
touch "$work/devices/dev/ttyUSB0"
ln -s ../../ttyUSB0 "$work/devices/dev/serial/by-id/usb-Prolific_USB-Serial_Controller_A1B2-if00-port0"
export KN330_DEVICE_ROOT=$work/devices
by_id=/dev/serial/by-id/usb-Prolific_USB-Serial_Controller_A1B2-if00-port0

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
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs
}
check() { # LINE EXPECTED
  local got
  got=$(offers "$1")
  [ "$got" = "$2" ] || { echo "FAIL: '$1<TAB>' offers '$got', expected '$2'" >&2; failures=$((failures + 1)); }
}

# COM1 to COM4 point nowhere, but COM2 is a device that is there.
export KN330_COM1=/nonexistent/com1 KN330_COM2=/dev/null KN330_COM3=/nonexistent/com3 KN330_COM4=/nonexistent/com4

sim_options=$("$kn330_sim" --help | sed -nE 's/^ +(-[a-zA-Z], )?(--[a-z-]+).*/\2/p' | sort | xargs)

#     command line                                  what TAB offers
check 'kn330ctl '                                   'encode frequency journal ports program save series show'
check 'kn330ctl pr'                                 'program'
check 'kn330ctl --'                                 '--help --version'
check 'kn330ctl show '                              'a.okt b.vis sub'
check 'kn330ctl show --'                            '--format --help --json'
check 'kn330ctl show a.okt '                        '--format --help --json'
check 'kn330ctl program a.okt --'                   '--as-loaded --code-file --code-stdin --format --help --json --port --quick --set'
check 'kn330ctl program a.okt --port '              "$by_id COM2"
check 'kn330ctl program a.okt --port /dev/serial/by-id/usb-P' "$by_id"
check 'kn330ctl program a.okt --port /dev/nul'      '/dev/null'
check 'kn330ctl program a.okt --port COM2 --format ' 'dec mul nok okt vis'
check 'kn330ctl program --format okt a.okt --code-file ' 'a.okt b.vis notes.txt sub'
check 'kn330ctl save --set Nr_nad_okt=1 '           'a.okt b.vis notes.txt sub'
check 'kn330ctl save x.okt --'                      '--format --from --help --set'
check 'kn330ctl save x.okt --from '                 'a.okt b.vis notes.txt sub'
check 'kn330ctl frequency '                         'A B C D'
check 'kn330ctl frequency --port COM2 '             'A B C D'
check 'kn330ctl ports --'                           '--help --json'
check 'kn330ctl journal --'                         '--csv --export --format --help --json --series --since --transmitter'
check 'kn330ctl series '                            'a.okt b.vis sub'
check 'kn330ctl series a.okt --'                    '--code-file --code-stdin --count --first --format --help --json --no-wait --on-failure --port --quick --set'
check 'kn330ctl series a.okt --on-failure '         'retry skip stop'
check 'kn330ctl series a.okt --on-failure=s'        'skip stop'
check 'kn330ctl series a.okt --port COM2 --set Nr_nad' 'Nr_nad_okt='
check 'kn330ctl journal --format '                  'dec frequency mul nok okt vis'
check 'kn330ctl show --format='                     'dec mul nok okt vis'
check 'kn330ctl journal --format=fr'                'frequency'
check 'kn330ctl show --format=okt '                 'a.okt b.vis sub'
# --set offers the control names of the file's format, each with its "=":
# --format's kind first, else FILE's extension, else save's --from OLD's.
check 'kn330ctl save x.okt --set Nr_n'              'Nr_nad_okt='
check 'kn330ctl save x.okt --set Alarm'             'Alarm_zas_akt='
check 'kn330ctl program a.okt --port COM2 --set Nr_nad' 'Nr_nad_okt='
check 'kn330ctl encode --format dec a.okt --set Nr_nad' 'Nr_nad_dec='
check 'kn330ctl encode a.okt --format=nok --set Nr_nad' 'Nr_nad_nok='
check 'kn330ctl save new --from b.vis --set Nr_nad' 'Nr_nad_vis='
check 'kn330ctl save x.txt --set '                  ''
check 'kn330ctl save x.okt --set Nr_nad_okt='       ''
check 'kn330ctl journal --export '                  'a.okt b.vis notes.txt sub'
check 'kn330-sim --'                                "$sim_options"
check 'kn330-sim --format '                         'dec mul nok okt vis'
check 'kn330-sim --series '                         ''
check 'kn330-sim --link '                           'a.okt b.vis notes.txt sub'
check 'kn330-sim --fast --co'                       '--code --corrupt-echo'

# With no COM device present, all four are offered.
export KN330_COM2=/nonexistent/com2
check 'kn330ctl frequency B --port '                "$by_id COM1 COM2 COM3 COM4"

[ "$failures" -eq 0 ] || exit 1
echo "bash completion of kn330ctl and kn330-sim: all checks passed"
