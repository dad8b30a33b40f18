# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# fish completion for kn330ctl, offering what the bash completion beside it
# offers: its commands and each command's options, the values of --format,
# of --port (the COM ports whose device is present, the adapters'
# /dev/serial/by-id names, any device path), of --set (the field names of
# the settings file's format), settings files by their extensions and the
# frequency letters. Commands and options are read from `kn330ctl --help`,
# so they follow the program; devices are read under $KN330_DEVICE_ROOT
# when it is set, as kn330ctl reads them.

# The help text's commands, one line each: the name, then the options its
# synopsis names.
function __kn330ctl_commands
    # In English whatever the locale: the help's layout is what is read.
    env LANGUAGE= LC_ALL=C kn330ctl --help 2>/dev/null | awk '
        function options(text) {
            while (match(text, /--[a-z][a-z-]*/)) {
                line = line " " substr(text, RSTART, RLENGTH)
                text = substr(text, RSTART + RLENGTH)
            }
        }
        /^Commands:/ { commands = 1; next }
        /^[^ ]/ { commands = 0 }
        commands && /^  [a-z]/ { if (line != "") print line; line = $1; options($0); next }
        commands && /^  +\[/ { options($0) }
        END { if (line != "") print line }'
end

# Options that take a value, with its name: "--port PORT".
function __kn330ctl_value_options
    env LANGUAGE= LC_ALL=C kn330ctl --help 2>/dev/null |
        awk '/^  (-[a-zA-Z], )?--/ { sub(/^  (-[a-zA-Z], )?/, ""); if ($2 ~ /^[A-Z]/) print $1, $2 }'
end

# The command typed so far, its operands, and --format's and --from's values:
# "command", then "kind", "from" and the first operand, one per line.
function __kn330ctl_state
    set -l tokens (commandline -opc)
    set -e tokens[1]
    set -l valued (__kn330ctl_value_options | string replace -r ' .*' '')
    set -l command ''
    set -l kind ''
    set -l from ''
    set -l file ''
    set -l skip ''
    for token in $tokens
        if test -n "$skip"
            test "$skip" = --format; and set kind $token
            test "$skip" = --from; and set from $token
            set skip ''
            continue
        end
        switch $token
            case '--format=*'
                set kind (string replace -- --format= '' $token)
            case '--from=*'
                set from (string replace -- --from= '' $token)
            case '-*=*'
            case '-*'
                contains -- $token $valued; and set skip $token
            case '*'
                if test -z "$command"
                    set command $token
                else if test -z "$file"
                    set file $token
                end
        end
    end
    printf '%s\n' "$command" "$kind" "$from" "$file" "$skip"
end

# What the token being typed is: the value of which option, if any.
function __kn330ctl_value_of
    set -l state (__kn330ctl_state)
    set -l current (commandline -ct)
    if string match -q -- '--*=*' $current
        string replace -r '=.*' '' -- $current
    else
        printf '%s\n' $state[5]
    end
end

function __kn330ctl_complete
    set -l state (__kn330ctl_state)
    set -l command $state[1]
    set -l current (commandline -ct)
    set -l option (__kn330ctl_value_of)
    set -l prefix ''
    if string match -q -- '--*=*' $current
        set prefix (string replace -r '=.*' '=' -- $current)
        set current (string replace -r '^[^=]*=' '' -- $current)
    end
    if test -n "$option"
        set -l value_name (__kn330ctl_value_options | string match -r -- "^$option .*" | string replace -r '.* ' '')
        switch "$value_name"
            case KIND
                set -l kinds okt dec vis nok mul
                test "$command" = journal; and set -a kinds frequency
                printf "$prefix%s\n" $kinds
            case PORT
                set -l present (kn330ctl ports 2>/dev/null | string match -r '^COM[1-4] .*' | string match -rv 'missing\)$' | string replace -r ' .*' '')
                test -n "$present"; or set present COM1 COM2 COM3 COM4
                printf "$prefix%s\n" $present
                for by_id in $KN330_DEVICE_ROOT/dev/serial/by-id/*
                    printf "$prefix%s\n" /dev/serial/by-id/(basename $by_id)
                end
                string match -q -- '*/*' $current; and __fish_complete_path $current | string replace -r '^' "$prefix"
            case PATH OLD FILE
                __fish_complete_path $current | string replace -r '^' "$prefix"
            case WHAT
                printf "$prefix%s\n" stop retry skip
            case NAME=VALUE
                string match -q -- '*=*' $current; and return
                set -l kind $state[2]
                test -z "$kind"; and string match -q -- '*.*' $state[4]; and set kind (string replace -r '.*\.' '' -- $state[4])
                test -z "$kind"; and string match -q -- '*.*' $state[3]; and set kind (string replace -r '.*\.' '' -- $state[3])
                contains -- "$kind" okt dec vis nok mul; or return
                kn330ctl save - --format $kind 2>/dev/null | kn330ctl show - --format $kind 2>/dev/null |
                    string match -r '^  [A-Za-z]\S*' | string trim | string replace -r '$' '=' | string replace -r '^' "$prefix"
        end
        return
    end
    if test -z "$command"
        if string match -q -- '-*' $current
            printf '%s\n' --help --version
        else
            __kn330ctl_commands | string replace -r ' .*' ''
        end
        return
    end
    if string match -q -- '-*' $current; or test -n "$state[4]"
        __kn330ctl_commands | string match -r -- "^$command( .*)?\$" | string split ' ' | string match -- '--*'
        echo --help
        return
    end
    switch $command
        case show encode program series
            # Settings files and folders only, as the other shells offer.
            __fish_complete_path $current | string replace -r '\t.*' '' |
                string match -r '.*(?:\.(?:okt|dec|vis|nok|mul)|/)$'
        case save
            __fish_complete_path $current
        case frequency
            printf '%s\n' A B C D
    end
end

complete -c kn330ctl -f -a '(__kn330ctl_complete)'
