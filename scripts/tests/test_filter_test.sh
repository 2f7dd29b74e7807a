#!/usr/bin/env bash
# Usage: test_filter_test.sh PROGRAM
# A test program started for one file (--test_file) with a --gtest_filter on its command line
# fails, naming the filter, when the filter or one of its patterns lets none of that file's
# cases run; a filter that picks some of them runs just those, and one from the environment
# (GTEST_FILTER), which reaches every file of a ctest run, may pick none. PROGRAM holds
# platform/core/tests/wildcard_test.cpp, whose suite Wildcards has the cases
# StarTakesAny... and OverCodePoints...; other files' cases may be in it too.
set -euo pipefail
program=$1
file=platform/core/tests/wildcard_test.cpp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# case_of <what> <filter option or -> <GTEST_FILTER or -> <status> <text the output must hold>
case_of() {
  local what=$1 option=$2 environment=$3 want_status=$4 want_text=$5 status=0
  local args=(--test_file="$file" --gtest_brief=1)
  [ "$option" != - ] && args+=("$option")
  if [ "$environment" != - ]; then
    GTEST_FILTER=$environment "$program" "${args[@]}" >"$work/out" 2>&1 || status=$?
  else
    env -u GTEST_FILTER "$program" "${args[@]}" >"$work/out" 2>&1 || status=$?
  fi
  if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_text" "$work/out"; then
    echo "FAIL $what: status $status (want $want_status), output without: $want_text"
    sed 's/^/  /' "$work/out" | head -20
    failures=$((failures + 1))
  fi
}
none="lets none of the cases written in $file run."
case_of "a filter that picks the file's cases runs them" \
  --gtest_filter='Wildcards.*' - 0 "[  PASSED  ] 2 tests."
case_of "negative patterns alone run the rest" \
  --gtest_filter='-*.OverCodePoints*' - 0 "[  PASSED  ] 1 test."
case_of "a filter that picks none of the file's cases fails, naming it" \
  --gtest_filter='Renamed.*' - 1 "The filter \"Renamed.*\" $none"
case_of "a pattern that picks none fails though another picks some" \
  --gtest_filter='Wildcards.Star*:Renamed.*' - 1 \
  "The pattern \"Renamed.*\" of the filter \"Wildcards.Star*:Renamed.*\" $none"
case_of "a pattern whose cases the negative patterns all take out picks none" \
  --gtest_filter='Wildcards.Star*:Wildcards.Over*-*.Over*' - 1 \
  "The pattern \"Wildcards.Over*\" of the filter \"Wildcards.Star*:Wildcards.Over*-*.Over*\" $none"
case_of "a pattern of another file's cases picks none of this file's" \
  --gtest_filter='Wildcards.*:SysColor.*' - 1 "The pattern \"SysColor.*\""
case_of "a filter from the environment may pick none of the file's cases" \
  - 'Renamed.*' 0 "[  PASSED  ] 0 tests."

[ "$failures" = 0 ] && echo "test filters: all cases passed"
exit "$failures"
