#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# The window natively on a Wayland compositor of its own (weston, headless,
# drawing in software): the window's behaviour there (WaylandFrameTest), and
# the real program, which with no X display and no platform named takes
# Wayland by itself, opens its window and stays up.
# Beside a live compositor, in a Wayland session, the program still takes an X
# display that answers (as Xwayland does on a Wayland desktop).
# Usage: wayland_test.sh <program> <WaylandFrameTest> <layout printer>
set -uo pipefail
program=$1
frame_test=$2
layout=$3

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

fail() {
    echo "FAIL: $*"
    for log in weston out; do
        if [ -s "$tmp/$log.log" ]; then
            echo "--- $log:"
            tail -n 20 "$tmp/$log.log"
        fi
    done
    exit 1
}

read_layout 1
unset DISPLAY QT_QPA_PLATFORM WAYLAND_SOCKET
# The compositor's socket, in the test's own runtime folder.
export WAYLAND_DISPLAY=wayland-test
# Without software drawing and without idle blanking the headless
# compositor's screenshots hang; --debug lets the screenshooter in.
weston --backend=headless-backend.so --use-pixman --idle-time=0 --debug \
    --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 </dev/null >"$tmp/weston.log" 2>&1 &
pids+=($!)
wait_until test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "the compositor did not start"

QT_QPA_PLATFORM=wayland "$frame_test" </dev/null >"$tmp/out.log" 2>&1 ||
    fail "WaylandFrameTest failed: $(grep -E 'FAIL|Totals' "$tmp/out.log")"
echo "ok: $(grep Totals "$tmp/out.log")"

"$program" </dev/null >"$tmp/out.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
# The idle panel's masks on screen, within thirty seconds however loaded the
# machine.
shown=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.2
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended on Wayland"
    rm -f "$tmp"/shots/*.png
    mkdir -p "$tmp/shots"
    (cd "$tmp/shots" && timeout 10 weston-screenshooter >"$tmp/shooter.log" 2>&1)
    shot=$(find "$tmp/shots" -name '*.png' | head -n1)
    colours=$([ -n "$shot" ] && convert "$shot" -format %c histogram:info:- 2>/dev/null)
    if grep -qi "#$probe_idle" <<<"$colours"; then
        shown=yes
        break
    fi
done
[ -n "$shown" ] || fail "the window never painted: after 30 s the compositor's screen shows" \
    "no idle mask ($probe_idle): $(cat "$tmp/shooter.log")"
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on Wayland"
echo "ok: the program opened its window natively and stayed up"
kill "$program_pid"

start_xvfb 1024x768x24
XDG_SESSION_TYPE=wayland "$program" </dev/null >"$tmp/out.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1)
[ -n "$window" ] || fail "beside a compositor, the window did not open on the X display"
echo "ok: beside a compositor, the window opened on the X display"
echo "PASS: the window on Wayland"
