#!/usr/bin/env bash
# Runs a GUI test holding its X display: tests on one display take turns, as
# two at once would fight over one pointer and one keyboard focus. Tests on
# different displays (the test command starts two) run side by side.
set -euo pipefail
if [[ " $* " == *" --gtest_list_tests "* ]]; then exec "$@"; fi
lock=${TMPDIR:-/tmp}/setchatik-tests-display-${DISPLAY:-none}.lock
exec flock "$lock" "$@"
