#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# The real program under a real window manager (openbox on a virtual X
# display): nothing a user can do to the frame makes the window larger. After
# every attempt the client area is at its own place and size, in its normal
# state, and shows the idle panel pixel for pixel as it opened. Minimised and
# restored it comes back the same; a click on the frame's close box ends the
# program with status 0.
# Usage: frame_test.sh <program> <layout printer> <scale>
set -uo pipefail
program=$1
layout=$2
scale=$3

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

read_layout "$scale"
# The client area in device pixels at this scale.
want=$device_client

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
start_xvfb 1280x1024x24
start_openbox

# A Wayland session with no compositor to reach: the program takes the X
# display, as it does beside a live compositor, without being told to.
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=no-such-compositor QT_SCALE_FACTOR=$scale \
    "$program" </dev/null >"$tmp/out" 2>&1 &
program_pid=$!
pids+=("$program_pid")
find_window

snapshot() {
    import -window "$window" "$1" 2>/dev/null
}
same_look() {
    snapshot "$tmp/now.png" &&
        [ "$(compare -metric AE "$tmp/idle.png" "$tmp/now.png" null: 2>&1)" = 0 ]
}
# Waits up to three seconds for the window to be back as it was: place, size,
# state and look; fails naming what differs.
expect_unchanged() {
    local what=$1
    # The pointer rests away from the buttons, so that none is lit.
    xdotool mousemove 1200 1000
    for _ in $(seq 30); do
        sleep 0.1
        [ "$(geometry)" = "$want" ] && [ -z "$(filling_state)" ] && same_look && {
            echo "ok: $what"
            return
        }
    done
    [ "$(geometry)" = "$want" ] || fail "$what: client area at $(geometry), not $want"
    [ -z "$(filling_state)" ] || fail "$what: the window stays $(filling_state)"
    keep_pictures "frame-$scale"
    fail "$what: the look changed (pictures in $kept)"
}

[ "$(geometry)" = "$want" ] || fail "opened at $(geometry), not $want"
xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE &&
    fail "the window manager offers to maximise: $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"

# The idle look as it opened, once the first paint is on screen.
xdotool mousemove 1200 1000
wait_for_first_paint
sleep 0.3
snapshot "$tmp/idle.png" || fail "no picture of the window"

# Where the frame's parts are: its extents around the client area.
read -r left top width height <<<"$want"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r _ frame_right frame_top frame_bottom <<<"$extents"
{ [ -n "$frame_top" ] && [ "$frame_top" -gt 0 ]; } || fail "no frame around the window: $extents"
title_y=$((top - frame_top / 2))
right_edge=$((left + width + frame_right))
bottom_edge=$((top + height + frame_bottom))

wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
expect_unchanged "maximise request"
wmctrl -i -r "$window" -b add,fullscreen
expect_unchanged "full-screen request"
xdotool mousemove $((left + width / 3)) "$title_y" click --repeat 2 --delay 120 1
expect_unchanged "double-click on the title bar"
# The frame's buttons lie at the right of the title bar: close at the edge,
# then maximise, then minimise, each about sixteen pixels wide.
xdotool mousemove $((right_edge - 27)) "$title_y" click 1
expect_unchanged "click where the frame keeps its maximise button"
xdotool windowsize "$window" 900 700
expect_unchanged "resize request"
# A drag at the frame's bottom right corner, and the window manager's own
# resize by Alt and the right button.
xdotool mousemove $((right_edge - 1)) $((bottom_edge - 1)) mousedown 1 \
    mousemove $((right_edge + 100)) $((bottom_edge + 80)) \
    mousemove $((right_edge + 200)) $((bottom_edge + 160)) mouseup 1
expect_unchanged "drag at the frame's corner"
xdotool mousemove $((left + width - 5)) $((top + height - 5)) keydown alt mousedown 3 \
    mousemove $((left + width + 100)) $((top + height + 80)) \
    mousemove $((left + width + 200)) $((top + height + 160)) mouseup 3 keyup alt
expect_unchanged "resize by Alt and the right button"

xdotool windowminimize --sync "$window"
for _ in $(seq 30); do
    xwininfo -id "$window" | grep -q 'IsViewable' || break
    sleep 0.1
done
xwininfo -id "$window" | grep -q 'IsViewable' && fail "the window did not minimise"
wmctrl -i -a "$window"
expect_unchanged "minimise and restore"

# The close box at the right end of the title bar.
xdotool mousemove $((right_edge - 11)) "$title_y" click 1
wait_for_exit
[ "$status" = 0 ] || fail "exit status $status after a click on the close box, expected 0"
echo "PASS: frame at scale $scale"
