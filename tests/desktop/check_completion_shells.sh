#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# zsh and fish completion of kn330ctl and kn330-sim, as each shell loads it
# from its folder, against the built programs: what a TAB offers after each
# command line of one table, in both shells (bash has check_completion.sh).
# zsh runs interactively on a pseudo-terminal; fish answers `complete -C`.
# The serial devices are a made-up machine under KN330_DEVICE_ROOT: one
# adapter with its /dev/serial/by-id name.
#
# Environment: KN330_PROGRAMS (kn330:kn330ctl:kn330-sim, the built programs),
# KN330_SOURCE_DIR; KN330_ZSH_COMPLETIONS and KN330_FISH_COMPLETIONS, the
# folders of the scripts (default: the source's packaging/completions;
# packaging/check-deb points them and the programs at an installed package).
set -uo pipefail
IFS=: read -r _ kn330ctl kn330_sim <<<"${KN330_PROGRAMS:?}"
source_dir=${KN330_SOURCE_DIR:?}
zsh_folder=${KN330_ZSH_COMPLETIONS:-$source_dir/packaging/completions}
fish_folder=${KN330_FISH_COMPLETIONS:-$source_dir/packaging/completions}
PATH=$(dirname "$kn330ctl"):$(dirname "$kn330_sim"):$PATH
export PATH
for shell in zsh fish; do
  command -v "$shell" >/dev/null || { echo "FAIL: $shell is not installed (scripts/install-deps)" >&2; exit 1; }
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
# COM1 to COM4 point nowhere, but COM2 is a device that is there.
export KN330_COM1=/nonexistent/com1 KN330_COM2=/dev/null KN330_COM3=/nonexistent/com3 KN330_COM4=/nonexistent/com4
# Neither shell reads the user's files.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME"

sim_options=$("$kn330_sim" --help | sed -nE 's/^ +(-[a-zA-Z], )?(--[a-z-]+).*/\2/p' | LC_ALL=C sort | xargs)

lines=()
expected=()
# 'what is typed' (a space at its end starts a new word) | what TAB offers
while IFS='|' read -r line want; do
  [ -n "$line" ] || continue
  line=$(sed -E "s/^'(.*)' *$/\1/" <<<"$line")
  want=$(xargs <<<"$want")
  lines+=("$line")
  expected+=("$(eval "echo $want")")
done <<'EOF_CASES'
'kn330ctl '                                              | encode frequency journal ports program save series show
'kn330ctl pr'                                            | program
'kn330ctl --'                                            | --help --version
'kn330ctl show '                                         | a.okt b.vis sub
'kn330ctl show --'                                       | --format --help --json
'kn330ctl program a.okt --'                              | --as-loaded --code-file --code-stdin --format --help --json --port --quick --set
'kn330ctl show --format '                                | dec mul nok okt vis
'kn330ctl show --format='                                | dec mul nok okt vis
'kn330ctl journal --format '                             | dec frequency mul nok okt vis
'kn330ctl program a.okt --port '                         | $by_id COM2
'kn330ctl program a.okt --port /dev/serial/by-id/usb-P'  | $by_id
'kn330ctl save x.okt --set Nr_n'                         | Nr_nad_okt=
'kn330ctl encode --format dec a.okt --set Nr_nad'        | Nr_nad_dec=
'kn330ctl encode a.okt --format=nok --set Nr_nad'        | Nr_nad_nok=
'kn330ctl save new --from b.vis --set Nr_nad'            | Nr_nad_vis=
'kn330ctl save x.txt --set '                             |
'kn330ctl save x.okt --set Nr_nad_okt='                  |
'kn330ctl show --format=okt '                            | a.okt b.vis sub
'kn330ctl program a.okt --port /dev/nul'                 | /dev/null
'kn330ctl save x.okt --from '                            | a.okt b.vis notes.txt sub
'kn330ctl frequency --port COM2 '                        | A B C D
'kn330ctl series '                                       | a.okt b.vis sub
'kn330ctl series a.okt --on-failure '                    | retry skip stop
'kn330-sim --'                                           | $sim_options
'kn330-sim --format '                                    | dec mul nok okt vis
'kn330-sim --link '                                      | a.okt b.vis notes.txt sub
EOF_CASES

failures=0
# A shell's words as the table writes them: sorted, without the option that
# a --name=value word repeats, and folders without their "/".
normalise() { sed -E 's/^--[a-z-]+=(.)/\1/; s|/$||' | LC_ALL=C sort -u | xargs; }
compare() { # SHELL INDEX GOT
  local got=$3
  [ "$got" = "${expected[$2]}" ] ||
    { echo "FAIL: $1: '${lines[$2]}<TAB>' offers '$got', expected '${expected[$2]}'" >&2; failures=$((failures + 1)); }
}

# zsh: all lines in one interactive shell.
mapfile -t zsh_answers < <(zsh -f "$source_dir/tests/desktop/zsh_completion.zsh" "$zsh_folder" "${lines[@]}")
[ "${#zsh_answers[@]}" -eq "${#lines[@]}" ] ||
  { echo "FAIL: zsh answered ${#zsh_answers[@]} of ${#lines[@]} lines" >&2; exit 1; }
for i in "${!lines[@]}"; do
  compare zsh "$i" "$(tr ' ' '\n' <<<"${zsh_answers[i]}" | normalise)"
done

# fish: each line through `complete -C`, the scripts loaded as fish loads
# vendor completions (by the command's name, from a folder on its path).
for i in "${!lines[@]}"; do
  got=$(fish --no-config -c 'set -p fish_complete_path $argv[1]; complete -C $argv[2]' \
    "$fish_folder" "${lines[i]}" 2>&1 | cut -f1 | normalise)
  compare fish "$i" "$got"
done

[ "$failures" -eq 0 ] || exit 1
echo "zsh and fish completion of kn330ctl and kn330-sim: all checks passed (${#lines[@]} lines each)"
