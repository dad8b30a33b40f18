#!/usr/bin/env zsh
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# Drives an interactive zsh on a pseudo-terminal (zsh/zpty) with the
# completion system loaded from the folder $1 (compinit, as a user's
# .zshrc does), types each further argument and presses TAB, and prints
# one line per argument: the sorted words that zsh's completion matched
# there: what a user would be offered.
# Usage: zsh_completion.zsh COMPLETION_DIR LINE...
emulate -L zsh
zmodload zsh/zpty || exit 1
folder=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/kn330-zsh.XXXXXX")
trap 'zpty -d kn330 2>/dev/null; rm -rf $work' EXIT
matches=$work/matches
ready=$work/ready

wait_ready() {
  local i
  for i in {1..600}; do
    [[ -e $ready ]] && { rm -f $ready; return 0; }
    sleep 0.05
  done
  print -u2 "zsh did not answer"
  exit 1
}

# What the shell under test loads, as a user's .zshrc would, plus two hooks:
# a compadd that records what each call matched (a call with -O, -A or -D
# only asks which words match and adds none; a file name's folder comes as
# the hidden prefix -p), and a TAB that runs the completion as the system's
# own widget does and says when it has finished (comppostfuncs), so that
# nothing is typed while it runs.
cat >$work/setup.zsh <<EOF_SETUP
PS1='> '
fpath=(${(q)folder} \$fpath)
autoload -Uz compinit
compinit -u -d $work/zcompdump
compadd() {
  local -a found hidden asks
  zparseopts -E p:=hidden O:=asks A:=asks D:=asks
  if (( \$#asks )); then
    builtin compadd "\$@"
    return
  fi
  builtin compadd -O found "\$@"
  print -rl -- \${hidden[-1]#-p}\${^found} >>$matches
  builtin compadd "\$@"
}
_kn330_tab() { comppostfuncs=(_kn330_done); _main_complete; }
_kn330_done() { print ready >$ready; }
zle -C kn330-tab complete-word _kn330_tab
bindkey '^I' kn330-tab
zstyle ':completion:*' menu no
LISTMAX=100000
print ready >$ready
EOF_SETUP

zpty kn330 zsh -f -i
zpty -w kn330 "source $work/setup.zsh"
wait_ready
for line in "$@"; do
  : >$matches
  zpty -n -w kn330 "$line"$'\t'
  wait_ready
  print -r -- "$(sort -u $matches | xargs)"
  # Ctrl-U empties the line for the next one.
  zpty -n -w kn330 $'\C-u'
done
