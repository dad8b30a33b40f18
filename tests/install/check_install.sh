#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# Installs a build into a temporary prefix and checks what an installation
# holds: exactly the executables, their man pages and bash completion, the
# desktop entry with its icon, the settings-file types, the AppStream
# metainfo, and the documentation with every picture the guide shows; that
# the entry starts the installed program and opens the settings-file types;
# that the installed programs run, the window with its files in the user's
# configuration folder and kn330ctl with the journal in the state folder.
#
# Environment: KN330_INSTALL_BUILD_DIR (the build folder), KN330_INSTALL_SOURCE_DIR,
# KN330_INSTALL_WITH_CTL (1 when kn330ctl is built).
set -euo pipefail
build=${KN330_INSTALL_BUILD_DIR:?}
source=${KN330_INSTALL_SOURCE_DIR:?}

# Run by hand as well as by ctest: no serial device of this machine is touched.
for n in 1 2 3 4; do export "KN330_COM$n=/nonexistent/kn330-com$n"; done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/kn330-install.XXXXXX")
config_home=$(mktemp -d "${TMPDIR:-/tmp}/kn330-config.XXXXXX")
window=""
cleanup() {
  [ -z "$window" ] || kill "$window" 2>/dev/null || true
  rm -rf "$prefix" "$config_home"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

# --- exactly these files, nothing of the build (tests, libraries, headers)
expected=$(
  {
    echo bin/kn330
    echo bin/kn330-sim
    echo share/man/man1/kn330.1
    echo share/man/man1/kn330-sim.1
    if [ "${KN330_INSTALL_WITH_CTL:-0}" = 1 ]; then
      echo bin/kn330ctl
      echo share/man/man1/kn330ctl.1
    fi
    echo share/bash-completion/completions/kn330ctl
    echo share/bash-completion/completions/kn330-sim
    echo share/zsh/vendor-completions/_kn330ctl
    echo share/fish/vendor_completions.d/kn330ctl.fish
    echo share/fish/vendor_completions.d/kn330-sim.fish
    echo share/applications/kn330.desktop
    echo share/icons/hicolor/scalable/apps/kn330.svg
    for size in 48 64 128 256; do echo "share/icons/hicolor/${size}x$size/apps/kn330.png"; done
    echo share/mime/packages/kn330.xml
    echo share/metainfo/org.example.kn330.metainfo.xml
    echo share/doc/kn330/guide.md
    echo share/doc/kn330/json.md
    echo share/doc/kn330/NEWS
    # one set of pictures, the window as drawn: the others are QA's
    (cd "$source/docs" && find screenshots -maxdepth 1 -name '*.png' | sed 's|^|share/doc/kn330/|')
  } | sort
)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$expected" != "$actual" ]; then
  fail "installed files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

for exe in kn330 kn330-sim kn330ctl; do
  f=$prefix/bin/$exe
  [ -e "$f" ] || continue
  [ -x "$f" ] || fail "bin/$exe is not executable"
  # An installed program must not look for libraries in the build folder.
  if readelf -d "$f" | grep -E 'RUNPATH|RPATH' | grep -qF "$build"; then
    fail "bin/$exe keeps a run path into the build folder"
  fi
done

# --- the desktop entry: English and Polish names, Utility and Electronics, our
# icon, our program taking a file, the five settings-file types
entry=$prefix/share/applications/kn330.desktop
value() { sed -n "s/^$1=//p" "$entry" | head -n1; }
[ "$(head -n1 "$entry")" = "[Desktop Entry]" ] || fail "desktop entry lacks its group header"
[ "$(value Type)" = Application ] || fail "Type is not Application"
[ "$(value Name)" = "KN330 Programmer" ] || fail "Name is not the English one: $(value Name)"
[ "$(value 'Name\[pl\]')" = "Program ustawienia nadajnika KN330" ] || fail "Name[pl] is not the Polish one"
for key in GenericName Comment Keywords; do
  [ -n "$(value "$key")" ] || fail "no $key"
  [ -n "$(value "$key\\[pl\\]")" ] || fail "no $key[pl]"
done
value 'Comment\[pl\]' | grep -q 'nadajnika' || fail "Comment[pl] is not the Polish one: $(value 'Comment\[pl\]')"
[ "$(value Categories)" = "Utility;Electronics;" ] || fail "Categories are not Utility;Electronics;: $(value Categories)"
[ "$(value Exec)" = "kn330 %f" ] || fail "Exec does not take a file: $(value Exec)"
exec_name=$(value Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
mime_xml=$prefix/share/mime/packages/kn330.xml
declared=$(grep -o '<mime-type type="[^"]*"' "$mime_xml" | sed 's/.*type="//; s/"$//' | sort | xargs)
[ "$(value MimeType | tr ';' '\n' | sort | xargs)" = "$declared" ] ||
  fail "MimeType=$(value MimeType) differs from the types of kn330.xml: $declared"
for ext in okt dec vis nok mul; do
  grep -q "<glob pattern=\"\*\.$ext\"/>" "$mime_xml" || fail "kn330.xml has no type for *.$ext"
done
icon=$(value Icon)
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no installed SVG"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
fi

svg=$prefix/share/icons/hicolor/scalable/apps/kn330.svg
metainfo=$prefix/share/metainfo/org.example.kn330.metainfo.xml
if command -v xmllint >/dev/null; then
  for xml in "$svg" "$mime_xml" "$metainfo"; do
    xmllint --noout "$xml" || fail "$xml is not well-formed XML"
  done
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli refuses the metainfo"
fi
grep -q '<svg' "$svg" || fail "the icon is no SVG"
# Each PNG is as large as the hicolor folder it is in says.
# (width and height: the big-endian words at bytes 16 and 20 of a PNG)
for png in "$prefix"/share/icons/hicolor/*x*/apps/kn330.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
  actual="$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))x$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))"
  [ "$(head -c4 "$png" | tail -c3)" = PNG ] && [ "$actual" = "$size" ] ||
    fail "${png#"$prefix"/} is not a $size PNG (${actual})"
done

# --- every picture and file the installed documents link is installed
# beside them (a link to a web page, or to a place in the same file, aside)
for document in guide.md json.md; do
  for target in $(grep -o '](\([^)#]*\)' "$prefix/share/doc/kn330/$document" | sed 's/^](//' |
    grep -v '^[a-z]*:' | sort -u); do
    [ -e "$prefix/share/doc/kn330/$target" ] || fail "$document links $target, which is not installed"
  done
done

# --- the installed programs run
# (The help is read whole first: grep -q leaves at its first match, and a
# help longer than one pipe write would then end in SIGPIPE under pipefail.)
grep -q '^Usage: kn330-sim' <<<"$("$prefix/bin/kn330-sim" --help)" || fail "installed kn330-sim --help"
if [ -e "$prefix/bin/kn330ctl" ]; then
  grep -q '^Usage: kn330ctl' <<<"$("$prefix/bin/kn330ctl" --help)" || fail "installed kn330ctl --help"
fi

# --- an installed window keeps config.dat and default.<ext> in the user's
# configuration folder, which it makes at start (before any window shows)
XDG_CONFIG_HOME=$config_home QT_QPA_PLATFORM=offscreen "$prefix/bin/kn330" >/dev/null 2>&1 &
window=$!
for _ in $(seq 300); do
  [ -d "$config_home/kn330" ] && break
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
[ -d "$config_home/kn330" ] || fail "the installed kn330 made no $config_home/kn330"
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
window=""
[ ! -e "$prefix/bin/config.dat" ] || fail "the installed kn330 wrote into bin/"

# --- the journal is state: an installed kn330ctl moves the one an earlier
# version kept in the configuration folder to $XDG_STATE_HOME/kn330 (made
# for its owner only), once, and lists it from there
if [ -e "$prefix/bin/kn330ctl" ]; then
  state_home=$config_home/state
  : >"$config_home/kn330/journal.sqlite" # an empty file is an empty SQLite database
  chmod 644 "$config_home/kn330/journal.sqlite"
  journal=$(XDG_CONFIG_HOME=$config_home XDG_STATE_HOME=$state_home \
    "$prefix/bin/kn330ctl" journal --json 2>&1) || true
  moved=$state_home/kn330/journal.sqlite
  grep -qF "\"journal\": \"$moved\"" <<<"$journal" || fail "kn330ctl journal does not use $moved: $journal"
  [ ! -e "$config_home/kn330/journal.sqlite" ] || fail "the old journal was not moved"
  [ "$(stat -c %a "$moved" 2>/dev/null)" = 600 ] || fail "the moved journal is not mode 600"
  [ "$(stat -c %a "$state_home/kn330")" = 700 ] || fail "the state folder is not mode 700"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installation in a temporary prefix: all checks passed"
