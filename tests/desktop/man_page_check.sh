#!/usr/bin/env bash
# The manual pages as man shows them: groff warns of nothing (a line it cannot break, an
# unknown request), and the Japanese page has no blank between two Japanese characters, which
# is what a source line break inside a sentence leaves unless it is marked.
# Usage: man_page_check.sh <park-to-station.1> <ja/park-to-station.1>
set -uo pipefail
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for page in "$@"; do
  warnings=$(groff -k -Tutf8 -ww -man "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page: $warnings"
done
shown=$(groff -k -Tutf8 -man -rLL=78n "$2" 2>/dev/null | sed 's/.\x08//g')
stray=$(grep -nP '[\p{Han}\p{Hiragana}\p{Katakana}、。）」] +[\p{Han}\p{Hiragana}\p{Katakana}（「]' <<<"$shown")
[[ -z $stray ]] || fail "blanks inside Japanese text:
$stray"
[[ $failures -eq 0 ]] && echo "the manual pages render cleanly"
exit $((failures > 0))
