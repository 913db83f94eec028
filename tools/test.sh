#!/usr/bin/env bash
# Builds everything and runs every test: the core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer and the fuzz targets (one
# clang tree for both), then the whole suite in the Release build (GUI tests
# on two X displays, each with a window manager) with the benchmarks' build
# and the package checks beside it.
# Each phase's time is printed, so a slow one shows.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS
phase() {
  echo "   (${1}: $((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
}
phase_start=$SECONDS

bash tools/setup.sh
phase "setup"

bash tools/sanitized.sh
phase "sanitized build"
echo "== core tests with sanitizers"
if ! (cd build-san && ASAN_OPTIONS=detect_leaks=0 ctest -j"$jobs" --output-on-failure -L core >ctest.log 2>&1); then
  cat build-san/ctest.log
  exit 1
fi
grep -E "tests passed|tests failed" build-san/ctest.log
phase "sanitized tests"

# Ten seconds a target here; tools/fuzz.sh alone runs longer.
FUZZ_SECONDS=${FUZZ_SECONDS:-10} bash tools/fuzz.sh
phase "fuzzing"

bash tools/configure.sh build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs" >/dev/null
phase "release build"

# Full-HD screens with a light window manager: windows get sizes, focus and
# titles as on a desktop. Two of them, so two tests run at once; each
# display's tests start once its manager answers (one that takes over windows
# already shown moves them under a test reading the screen).
displays=()
cleanup() {
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
for i in 1 2; do
  rm -f "build/display$i"
  # Xvfb picks a free display and writes its number.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"build/display$i" >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -s "build/display$i" ] && break; sleep 0.1; done
  number=$(head -1 "build/display$i")
  DISPLAY=:$number openbox >/dev/null 2>&1 &
  for _ in $(seq 100); do DISPLAY=:$number wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  displays+=("$number")
done
# Two tests at once, as many as the processors take without slowing the GUI
# tests' waits on the window manager. Each GUI test takes whichever display
# is free (tests/common/display-lock.sh), so both stay busy to the end.
echo "== all tests"
# The GUI tests are listed when ctest first reads them: list them once here.
(cd build && DISPLAY=:${displays[0]} ctest -N >/dev/null)
# The GUI tests mostly wait on the window manager and leave the processors
# half idle: the benchmarks (they only have to compile) and the package's
# checks go beside them, one after the other, as idle work that takes a
# processor only when no test wants it.
(chrt --idle 0 nice -n 19 cmake --build build -j"$jobs" --target benches >build/benches.log 2>&1 &&
  chrt --idle 0 nice -n 19 bash tools/package.sh build >build/package.log 2>&1) &
aside=$!
# A GUI test leans on the window manager's timing; one that fails is run
# once more, and a failure that does not come back is still listed here
# with its output in build/all.log.
status=0
(cd build && DISPLAY=:${displays[0]} NG_TEST_DISPLAYS=":${displays[0]} :${displays[1]}" \
  ctest -j"$jobs" --repeat until-pass:2 --output-on-failure >all.log 2>&1) || status=1
if [ "$status" -ne 0 ]; then cat build/all.log; fi
if [ "$status" -eq 0 ] && grep -qE '\*\*\*(Failed|Timeout|Exception)' build/all.log; then
  echo "== failed once, passed when run again:"
  grep -A40 -E '\*\*\*(Failed|Timeout|Exception)' build/all.log
fi
grep -E "tests passed|tests failed" build/all.log || true
[ "$status" -eq 0 ]
phase "all tests"

if ! wait "$aside"; then
  cat build/benches.log build/package.log 2>/dev/null
  echo "== the benchmarks' build or the package checks failed"
  exit 1
fi
cat build/package.log
phase "benchmarks built and package checks, beside the tests"
echo "== done in $((SECONDS - started)) s"
