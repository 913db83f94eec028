#!/usr/bin/env bash
# Runs a GUI test on the X display ctest gave it (a resource "display" whose
# id is the display's number), so tests can share several displays, each
# with its own window manager. Without such a grant the tests take turns on
# $DISPLAY: two at once would fight over one pointer.
set -euo pipefail
grant=${CTEST_RESOURCE_GROUP_0_DISPLAY:-}
if [[ $grant =~ ^id:([0-9]+), ]]; then
  export DISPLAY=:${BASH_REMATCH[1]}
  exec "$@"
fi
if [[ " $* " == *" --gtest_list_tests "* ]]; then exec "$@"; fi
lock=${TMPDIR:-/tmp}/setchatik-tests-display-${DISPLAY:-none}.lock
exec flock "$lock" "$@"
