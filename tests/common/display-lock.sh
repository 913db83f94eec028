#!/usr/bin/env bash
# Runs a GUI test holding its X display: tests on one display take turns, as
# two at once would fight over one pointer and one keyboard focus. With
# NG_TEST_DISPLAYS (the test command starts two, ":99 :100") a test takes
# whichever of them is free; else the one in DISPLAY.
set -euo pipefail
if [[ " $* " == *" --gtest_list_tests "* ]]; then exec "$@"; fi
lockOf() { echo "${TMPDIR:-/tmp}/setchatik-tests-display-$1.lock"; }
if [[ -n "${NG_TEST_DISPLAYS:-}" ]]; then
  # ctest runs no more tests at once than there are displays, so one is
  # free but for the moment another test takes or leaves its own.
  while :; do
    for display in $NG_TEST_DISPLAYS; do
      exec {fd}>"$(lockOf "$display")"
      if flock -n "$fd"; then
        # The test inherits the locked descriptor and holds it to its end.
        export DISPLAY=$display
        exec "$@"
      fi
      exec {fd}>&-
    done
    sleep 0.02
  done
fi
exec flock "$(lockOf "${DISPLAY:-none}")" "$@"
