#!/usr/bin/env bash
# Runs a built preset's tests N times in a row, as tools/test.sh runs them,
# optionally beside BUSY_LOOPS busy loops that load the machine, and reports
# every test that failed (its name, the run, the end of its output) and a
# closing count. Nothing is built: build the preset first
# (cmake --build --preset PRESET).
#   tools/repeat-tests.sh PRESET N [BUSY_LOOPS]
# Each run's output and CTest's record of it stay in build/PRESET/repeat/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/lib/suite.sh
. tools/lib/suite.sh
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: tools/repeat-tests.sh PRESET N [BUSY_LOOPS]" >&2
    exit 2
fi
preset=$1 runs=$2 busy=${3:-0}
build=build/$preset
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "$build holds no tests: build the $preset preset first" >&2
    exit 2
fi
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

loops=()
stop_loops() {
    if [ ${#loops[@]} -gt 0 ]; then kill "${loops[@]}" 2>/dev/null || true; fi
}
trap stop_loops EXIT
for _ in $(seq "$busy"); do
    (while :; do :; done) &
    loops+=($!)
done

record=$build/repeat
rm -rf "$record"
mkdir -p "$record"
failed_runs=0 failures=0
for run in $(seq "$runs"); do
    started=$SECONDS
    status=0
    run_suite "$preset" >"$record/run-$run.out" 2>&1 || status=$?
    cp "$build/Testing/Temporary/LastTest.log" "$record/run-$run.log"
    failed=$(failed_attempts "$record/run-$run.log")
    echo "run $run of $runs: status $status in $((SECONDS - started)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
    if [ -n "$failed" ]; then
        echo "run $run: failed tests, each with the end of its output:"
        indent <<<"$failed"
        failures=$((failures + $(test_attempts "$record/run-$run.log" | grep -vc '^Passed' || true)))
    fi
    [ "$status" -eq 0 ] || failed_runs=$((failed_runs + 1))
done
echo "== $preset: $runs runs beside $busy busy loops on $(nproc) processors:" \
    "$failed_runs failed, $failures failed tests"
[ "$failed_runs" -eq 0 ] && [ "$failures" -eq 0 ]
