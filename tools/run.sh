#!/usr/bin/env bash
# Builds the program and starts it. Without a display it runs inside Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh >/dev/null
if [ -n "${DISPLAY:-}" ]; then
  exec build/app/setchatik "$@"
else
  exec xvfb-run -a -s "-screen 0 1600x1200x24" build/app/setchatik "$@"
fi
