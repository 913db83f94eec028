#!/usr/bin/env bash
# Runs every libFuzzer target for a short, bounded time under AddressSanitizer
# and UndefinedBehaviorSanitizer, starting from the kept inputs. Needs clang;
# without it the kept inputs are still replayed by the core tests.
# FUZZ_SECONDS sets the time per target (default 15).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "== fuzzing skipped: clang++ is not installed"
  exit 0
fi
seconds=${FUZZ_SECONDS:-15}
jobs=$(nproc)
bash tools/sanitized.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-san/crashes
echo "== fuzzing, ${seconds} s per target"
run() {
  local t=$1
  mkdir -p "$work/$t"
  # New inputs go to the scratch folder; the kept ones are only read.
  if ASAN_OPTIONS=detect_leaks=0 timeout $((seconds + 60)) build-san/tests/fuzz/fuzz_"$t" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="build-san/crashes/$t-" "$work/$t" "tests/fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
    echo "fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$') runs, no failure"
  else
    echo "fuzz_$t FAILED; its input is in build-san/crashes/"
    tail -40 "$work/$t.log"
    return 1
  fi
}
failed=0
pids=()
targets=(issue body progress ini numbers solution catalogue news puzzle handover picture statistics)
for ((i = 0; i < ${#targets[@]}; i += jobs)); do
  pids=()
  for t in "${targets[@]:i:jobs}"; do
    run "$t" & pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
done
exit $failed
