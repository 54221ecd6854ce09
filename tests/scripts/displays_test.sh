#!/usr/bin/env bash
# The display library the window scripts share (tools/lib/displays.sh): two
# virtual displays started side by side get numbers of their own and both
# answer; a script run inside a virtual display of its own sees one that
# answers, passes its arguments and its exit status on, and leaves no server
# behind.
# Usage: displays_test.sh [inner ARGS...]   (the inner form is its own rerun)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/lib/displays.sh
. "$here/../../tools/lib/displays.sh"

answers() { xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }
# Whether the X server of that process number still runs. (Once a server has
# ended, another test's may take its display number at once.)
server_runs() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = Xvfb ]; }

if [ "${1:-}" = inner ]; then
    answers "$DISPLAY" || exit 90
    [ "$2" = "two words" ] || exit 91
    echo "$DISPLAY ${ZENTAPHYL_VIRTUAL_DISPLAY_SERVER:-}" >"$3"
    exit 7
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
tmp=$(mktemp -d)
servers=()
cleanup() {
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY ZENTAPHYL_VIRTUAL_DISPLAY

mkdir "$tmp/a" "$tmp/b"
start_virtual_display "$tmp/a" 320x200x24 || fail "the first display did not start"
first=$DISPLAY
servers+=("$xvfb_pid")
start_virtual_display "$tmp/b" 320x200x24 || fail "the second display did not start"
second=$DISPLAY
servers+=("$xvfb_pid")
[ "$first" != "$second" ] || fail "both displays are $first"
{ answers "$first" && answers "$second"; } || fail "$first or $second does not answer"

# The rerun, in a subshell: run_inside_virtual_display ends the shell it
# runs in with the script's status.
(run_inside_virtual_display "$0" inner "two words" "$tmp/seen")
status=$?
[ "$status" = 7 ] || fail "the script's exit status 7 came back as $status"
read -r seen server <"$tmp/seen" 2>/dev/null
[ -n "${seen:-}" ] || fail "the script did not run inside a display"
if [ -n "${server:-}" ]; then
    for _ in $(seq 30); do server_runs "$server" || break; sleep 0.1; done
    server_runs "$server" && fail "the server of $seen (process $server) still runs after the script ended"
elif [ -n "${seen:-}" ]; then
    fail "the script inside $seen was not told its server's process number"
fi

[ "$failures" -eq 0 ] && echo "PASS: the display library"
[ "$failures" -eq 0 ]
