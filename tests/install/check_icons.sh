#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# The PNG icons kept in git are what scripts/icons renders from the SVG now:
# an edited SVG with stale PNGs would show one icon in the menu and another
# in the software centre.
#
# Environment: KN330_INSTALL_SOURCE_DIR.
set -euo pipefail
source=${KN330_INSTALL_SOURCE_DIR:?}
fresh=$(mktemp -d "${TMPDIR:-/tmp}/kn330-icons.XXXXXX")
trap 'rm -rf "$fresh"' EXIT
"$source/scripts/icons" "$source/packaging/kn330.svg" "$fresh"

failures=0
kept=$(cd "$source/packaging/icons" && find . -name '*.png' | sort)
rendered=$(cd "$fresh" && find . -name '*.png' | sort)
[ "$kept" = "$rendered" ] || { echo "FAIL: packaging/icons holds $(xargs <<<"$kept"), scripts/icons makes $(xargs <<<"$rendered")" >&2; failures=1; }
for png in $rendered; do
  cmp -s "$fresh/$png" "$source/packaging/icons/$png" ||
    { echo "FAIL: packaging/icons/${png#./} is not the SVG's rendering: run scripts/icons" >&2; failures=1; }
done
[ "$failures" -eq 0 ] || exit 1
echo "PNG icons: $(wc -w <<<"$rendered") sizes, each the SVG's rendering"
