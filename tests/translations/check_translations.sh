#!/usr/bin/env bash
# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# The translation files are complete for the sources as they are now: lupdate
# runs over the sources into copies of translations/*.ts (a text added to the
# code and not yet translated appears there as an unfinished entry), then
# ts_check judges the copies. First ts_check itself is shown faulty files, so
# a checker that passes everything cannot pass this test.
#
# Environment: TS_CHECK, LUPDATE (the programs), KN330_SOURCE_DIR,
# POLISH_LIST and ENGLISH_LIST (lupdate's list files of the sources),
# LUPDATE_OPTIONS (as the build's update_translations target uses them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kn330-ts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The checker on faulty files: each fault named, nothing else.
set +e
"$TS_CHECK" "$here/fixtures/faulty_en.ts" "$here/fixtures/faulty_pl.ts" >"$scratch/faults"
status=$?
set -e
[ "$status" = 1 ] || fail "ts_check on faulty files: status $status, expected 1"
sed -e "s|^$here/fixtures/||" "$scratch/faults" >"$scratch/faults.short"
cat >"$scratch/expected" <<'EXPECTED'
faulty_en.ts: unfinished: Urządzenie:
faulty_en.ts: left as its source: Powrót
faulty_en.ts: placeholders differ from the source's: %1: otwarty
faulty_pl.ts: left as its source: warning: %1
EXPECTED
diff -u "$scratch/expected" "$scratch/faults.short" >&2 || fail "ts_check did not name exactly the faults planted"

# The real files, brought up to the sources.
read -r -a options <<<"$LUPDATE_OPTIONS"
cp "$KN330_SOURCE_DIR/translations/kn330_en.ts" "$KN330_SOURCE_DIR/translations/kn330_pl.ts" "$scratch/"
"$LUPDATE" "${options[@]}" -source-language pl -target-language en "@$POLISH_LIST" -ts "$scratch/kn330_en.ts"
"$LUPDATE" "${options[@]}" -source-language en -target-language pl "@$ENGLISH_LIST" -ts "$scratch/kn330_pl.ts"
if ! "$TS_CHECK" "$scratch/kn330_en.ts" "$scratch/kn330_pl.ts" >"$scratch/real"; then
  sed -e "s|^$scratch/||" "$scratch/real" >&2
  fail "translations/*.ts: entries to complete (run 'ninja -C build update_translations', then translate them)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "translations: every entry of kn330_en.ts and kn330_pl.ts is finished for the current sources"
