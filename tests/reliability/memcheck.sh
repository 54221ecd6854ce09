#!/usr/bin/env bash
# Runs the real program under valgrind's memcheck in Xvfb: waits for the
# window, clicks Start so that the timers run, lets it run, closes the window
# as its close box does, and fails on any memory error or any definite or
# indirect leak that the suppressions (system-library noise only) do not cover.
#
#   memcheck.sh <program> <close-window helper> <layout printer> <suppressions> <window title> [seconds]
set -euo pipefail
if [ -z "${ZENTAPHYL_IN_XVFB:-}" ]; then
    ZENTAPHYL_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi
program=$1 closer=$2 layout=$3 suppressions=$4 title=$5 seconds=${6:-10}
export QT_QPA_PLATFORM=xcb
log=$(mktemp)
trap 'rm -f "$log"' EXIT

valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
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
eval "$("$layout")"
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
