# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# fish completion for kn330-sim: its options, read from `kn330-sim --help`,
# the formats of --format and a path for --link.

function __kn330_sim_complete
    set -l tokens (commandline -opc)
    set -l previous $tokens[-1]
    set -l current (commandline -ct)
    set -l help (kn330-sim --help 2>/dev/null | string replace -r '^ +(-[a-zA-Z], )?' '')
    if string match -q -- '--*' $previous
        # The value the option takes, as its --help line names it.
        set -l value (string match -r -- "^$previous +[A-Z]\S*" $help | string replace -r '.* ' '')
        switch "$value"
            case PATH
                __fish_complete_path $current
                return
            case SUFFIX
                printf '%s\n' okt dec vis nok mul
                return
            case '?*'
                return
        end
    end
    string replace -rf -- '^(--[a-z-]+).*' '$1' $help
end

complete -c kn330-sim -f -a '(__kn330_sim_complete)'
