#!/usr/bin/env bash
# Builds everything and runs every test: first the core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the whole suite
# (GUI tests inside Xvfb with a window manager).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

# Line tables only for the sanitizer build: its reports still name lines,
# and the build is much cheaper than with full debug information.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DNG_SANITIZE=ON -DNG_GUI=OFF \
  -DNG_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs" >/dev/null
echo "== core tests with sanitizers"
if ! (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest -j"$jobs" --output-on-failure -L core >ctest.log 2>&1); then
  cat build-asan/ctest.log
  exit 1
fi
grep -E "tests passed|tests failed" build-asan/ctest.log

# Ten seconds a target here; tools/fuzz.sh alone runs longer.
FUZZ_SECONDS=${FUZZ_SECONDS:-10} bash tools/fuzz.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" >/dev/null
echo "== all tests"
cd build
# A full-HD screen with a light window manager: windows get sizes, focus and
# titles as on a desktop. The tests start once the manager answers: one that
# takes over windows already shown moves them under a test reading the screen.
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c \
  'openbox >/dev/null 2>&1 & for i in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done;
   ctest -j'"$jobs"' --output-on-failure'
cd ..
bash tools/package.sh build

