#!/usr/bin/env bash
# Runs a GUI test holding its X display: tests on one display take turns, as
# two at once would fight over one pointer and one keyboard focus. Tests on
# different displays (the test command starts two) run side by side.
set -euo pipefail
if [[ " $* " == *" --gtest_list_tests "* ]]; then exec "$@"; fi
# A display handed out by ctest (tools/test.sh gives it two): "id:d99,slots:1"
# is display :99.
if [[ -n "${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}" ]]; then
  id=${CTEST_RESOURCE_GROUP_0_DISPLAYS#id:}
  id=${id%%,*}
  export DISPLAY=":${id#d}"
fi
lock=${TMPDIR:-/tmp}/setchatik-tests-display-${DISPLAY:-none}.lock
exec flock "$lock" "$@"
