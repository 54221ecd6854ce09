#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# The arm64 window beside the x86-64 one, on one virtual X display: the arm64
# program runs inside the arm64 root under emulation, the x86-64 program on
# the build machine. Idle, it shows the x86-64 window's picture pixel for
# pixel; Start turns it to the running look, the same as the x86-64 window's
# over all but the lamps the timers move (their phase depends on when each
# picture is taken), and the lamps move; Stop brings back the idle picture,
# and it stays.
# Usage: window_smoke.sh <arm64 program> <launcher> <arm64 root>
#                        <x86-64 program> <layout printer> <scale> [<pictures folder>]
# The pictures are left in the folder, when one is given.
set -uo pipefail
arm64_program=$1
root_launcher=$2
root=$3
reference_program=$4
layout=$5
scale=$6
keep=${7:-}

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/../window/servers.sh"
[ -x "$reference_program" ] || fail "no x86-64 program at $reference_program (build the default preset first)"
read_layout "$scale"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
start_xvfb 1280x1024x24
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale

# The lamps the timers light and put out: the two blinkers and both rows.
moving=()
for shape in $shapes; do
    case $shape in LED1 | LED2 | GndLED_* | MidLED_*) moving+=("$shape") ;; esac
done
masked() {
    local draw=() shape box
    for shape in "${moving[@]}"; do
        box=device_box_$shape
        read -r left top width height <<<"${!box}"
        draw+=(-draw "rectangle $left,$top $((left + width - 1)),$((top + height - 1))")
    done
    convert "$1" -fill black "${draw[@]}" "$2"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
snapshot() { import -window "$window" "$1" 2>/dev/null || fail "no picture of the $2 window"; }

# Opens a window, takes its pictures idle, running (two, a few beats apart)
# and stopped (two, a few beats apart), and closes it. Pictures go to
# $tmp/NAME-*.png.
pictures() {
    local name=$1
    shift
    "$@" </dev/null >"$tmp/out" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    find_window
    xdotool mousemove 1200 1000
    wait_for_first_paint
    sleep 0.3
    snapshot "$tmp/$name-idle.png" "$name"
    # Return clicks the button with the focus: Start as the window opens,
    # then Stop, which Start gives the focus to.
    xdotool windowfocus --sync "$window" key --window "$window" Return
    wait_until_pixel_is_not "$probe_idle" || fail "$name: Start did not take the running look"
    snapshot "$tmp/$name-running-1.png" "$name"
    sleep 1
    snapshot "$tmp/$name-running-2.png" "$name"
    xdotool windowfocus --sync "$window" key --window "$window" Return
    wait_until_pixel_is "$probe_idle" || fail "$name: Stop did not bring back the idle look"
    sleep 0.3
    snapshot "$tmp/$name-stopped-1.png" "$name"
    sleep 1
    snapshot "$tmp/$name-stopped-2.png" "$name"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null
}
# Waits up to sixty seconds (an emulated program answers slowly) for the
# probe pixel to become, or to stop being, a colour.
wait_until_pixel_is() { wait_for_probe is "$1"; }
wait_until_pixel_is_not() { wait_for_probe is-not "$1"; }
wait_for_probe() {
    local seen deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        seen=$(window_pixel "$probe_x" "$probe_y")
        [ "$1" = is ] && [ "$seen" = "$2" ] && return 0
        [ "$1" = is-not ] && [ -n "$seen" ] && [ "$seen" != "$2" ] && return 0
        sleep 0.1
    done
    echo "the pixel at $probe_x,$probe_y stayed ${seen:-unreadable} for 60 s"
    return 1
}

pictures x86-64 "$reference_program"
pictures arm64 "$root_launcher" "$root" "$arm64_program"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$tmp"/*.png "$keep/"
fi

[ "$(differing "$tmp/x86-64-idle.png" "$tmp/arm64-idle.png")" = 0 ] ||
    fail "idle, the arm64 window differs from the x86-64 one in $(differing "$tmp/x86-64-idle.png" "$tmp/arm64-idle.png") pixels"
for name in x86-64 arm64; do
    for n in 1 2; do masked "$tmp/$name-running-$n.png" "$tmp/$name-running-$n-masked.png"; done
    [ "$(differing "$tmp/$name-running-1.png" "$tmp/$name-running-2.png")" != 0 ] ||
        fail "$name: the lamps did not move while running"
    for n in 1 2; do
        [ "$(differing "$tmp/$name-idle.png" "$tmp/$name-stopped-$n.png")" = 0 ] ||
            fail "$name: stopped, the window differs from its idle picture ($n)"
    done
done
for n in 1 2; do
    [ "$(differing "$tmp/x86-64-running-1-masked.png" "$tmp/arm64-running-$n-masked.png")" = 0 ] ||
        fail "running, the arm64 window differs from the x86-64 one beside the lamps"
done
echo "ok: the arm64 window looks as the x86-64 one at scale $scale, idle, running and stopped"
