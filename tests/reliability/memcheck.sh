#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# Runs the real program under valgrind's memcheck in Xvfb: waits for the
# window, clicks Start so that the timers run, lets it run, closes the window
# as its close box does, and fails on any memory error or any definite or
# indirect leak that the suppressions (system-library noise only) do not cover.
#
#   memcheck.sh <program> <close-window helper> <layout printer> <suppressions> [seconds]
set -euo pipefail
# shellcheck source=tools/lib/displays.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/displays.sh"
run_inside_virtual_display "$0" "$@"
program=$1 closer=$2 layout=$3 suppressions=$4 seconds=${5:-10}
# The caption and the click points, from the element table.
eval "$("$layout")"
title=$caption
export QT_QPA_PLATFORM=xcb
# valgrind's log, and a home and a runtime folder of the check's own for
# what the toolkit keeps there, all removed at the end.
work=$(mktemp -d)
# ZENTAPHYL_MEMCHECK_LOGS names a folder that keeps each run's log, for
# repeat runs that count which suppressions matched (with VALGRIND_OPTS=-v).
keep_log() {
    if [ -n "${ZENTAPHYL_MEMCHECK_LOGS:-}" ]; then cp "$log" "$ZENTAPHYL_MEMCHECK_LOGS/memcheck-$$.log" || true; fi
    rm -rf "$work"
}
trap keep_log EXIT
log=$work/valgrind.log
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Whole stacks (50 frames): the suppressions bind to frames far from the
# allocation, such as the accessibility bridge's constructor.
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --num-callers=50 \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=97 \
    --child-silent-after-fork=yes --suppressions="$suppressions" --log-file="$log" \
    "$program" </dev/null &
pid=$!
if ! wid=$(timeout 180 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
    [ -z "$wid" ]; then
    echo "the window \"$title\" did not appear" >&2
    kill "$pid" 2>/dev/null || true
    cat "$log" >&2
    exit 1
fi
# Start, by a click on its button.
xdotool mousemove --window "$wid" "$command1_x" "$command1_y" click 1
sleep "$seconds"
"$closer" "$wid"
status=0
timeout 120 tail --pid="$pid" -f /dev/null || { echo "the program did not end after closing" >&2; kill -9 "$pid"; }
wait "$pid" || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable" "$log" || true
if [ "$status" -ne 0 ]; then
    echo "memcheck failed (exit status $status):" >&2
    cat "$log" >&2
    exit 1
fi
