#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# Runs the real program and checks it from outside, as its user would see it.
# Usage: window_test.sh <case> <program> <close_window> <layout printer>
#   closes-idle, closes-running: on a virtual X display of its own, the window
#     opens with its caption, size and place; it is closed from its frame and
#     the program ends with status 0. What the toolkit said on its way is in
#     the output.
#   named-display: the display named with -display is the one the program
#     opens its window on, with DISPLAY naming none; one named there that does
#     not answer is said so in one line, whatever display DISPLAY names.
set -uo pipefail
case_name=$1
program=$2
close_window=$3
layout=$4

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

# A virtual display of its own, with no other window system in sight.
start_display() {
    unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
    start_xvfb 640x480x24
}

read_layout 1
case "$case_name" in
closes-idle | closes-running)
    start_display
    # A window system that is missing comes first: the toolkit says so and
    # starts on the next.
    QT_QPA_PLATFORM="no-such-platform;xcb" "$program" </dev/null >"$tmp/out" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    find_window

    [ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "wrong caption"
    info=$(xwininfo -id "$window")
    grep -q "Width: $client_width\$" <<<"$info" || fail "client area not $client_width wide: $info"
    grep -q "Height: $client_height\$" <<<"$info" || fail "client area not $client_height high: $info"
    grep -q "Absolute upper-left X:  $client_left\$" <<<"$info" || fail "not at x $client_left: $info"
    grep -q "Absolute upper-left Y:  $client_top\$" <<<"$info" || fail "not at y $client_top: $info"
    grep -q 'Map State: IsViewable' <<<"$info" || fail "not shown: $info"
    icons=$(xprop -id "$window" _NET_WM_ICON)
    grep -q 'Icon (32 x 32)' <<<"$icons" || fail "no 32x32 window icon"
    # The frame offers no maximise button: the Motif hints leave out its
    # function (16) and its decoration (64).
    hints=$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //')
    IFS=', ' read -r -a hint <<<"$hints"
    [ "${#hint[@]}" -ge 3 ] || fail "no frame hints: $hints"
    (((hint[1] & 16) == 0 && (hint[2] & 64) == 0)) || fail "the frame offers maximise: $hints"

    # Idle: the probe pixel, on the mask over the small display at the top
    # right, shows the mask.
    wait_for_first_paint
    idle_shown() { [ "$(window_pixel "$probe_x" "$probe_y")" = "$probe_idle" ]; }

    if [ "$case_name" = closes-running ]; then
        # Enter clicks Start, which has the focus: the masks go.
        xdotool windowfocus --sync "$window" key Return
        masks_gone() { ! idle_shown; }
        wait_until masks_gone || fail "Enter did not start the panel"
        sleep 0.5
    fi

    "$close_window" "$window" || fail "could not ask the window to close"
    wait_for_exit
    [ "$status" = 0 ] || fail "exit status $status after closing, expected 0"
    # What the toolkit said while it started is passed on once it has.
    grep -qF '"no-such-platform"' "$tmp/out" || fail "the toolkit's start-up message was lost"
    ;;
named-display)
    start_display
    named=$DISPLAY
    # The program chooses the window system itself, as a user's desktop
    # leaves it to.
    unset QT_QPA_PLATFORM
    env -u DISPLAY "$program" -display "$named" </dev/null >"$tmp/out" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    find_window
    "$close_window" "$window" || fail "could not ask the window to close"
    wait_for_exit
    [ "$status" = 0 ] || fail "exit status $status after closing, expected 0"

    DISPLAY=$named timeout 60 "$program" -display :59999 </dev/null >"$tmp/out" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "with -display naming a display that does not answer:" \
        "exit status $status, expected 1"
    grep -qx '.*: cannot open the display; no window can be shown\.' <(head -n1 "$tmp/out") ||
        fail "with -display naming a display that does not answer, the first line does not say so"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
