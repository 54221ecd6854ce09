#!/usr/bin/env bash
# shellcheck disable=SC2154 # the caption, boxes and probe come from the layout printer
# The real program on a virtual X display whose window manager (or the lack
# of one) forces a frame on it: a resize from outside, which icewm, fluxbox
# and a bare X server let through, the maximised and full-screen states, and
# sequences of them with shading. After each the client area is back at its
# own place and size, in its normal state, and shows the idle panel pixel
# for pixel as it opened (its photograph and shapes); the program still runs.
# Under a manager it keeps the keyboard focus throughout, also where it
# withdraws itself and maps itself again to shake off a frame (awesome's
# settings here give a window that maps no focus of its own accord, so the
# focus comes back only if the window asks for it): Enter still starts the
# panel at the end.
# The window's own requests to leave the filling states, as the X server
# passes them to the manager, only ever take those states away.
# Usage: frame_forced_test.sh <program> <layout printer> <scale> <none|icewm|fluxbox|awesome>
#            <state request recorder>
set -uo pipefail
program=$1
layout=$2
scale=$3
manager=$4
recorder=$5

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

read_layout "$scale"
# The client area in device pixels at this scale.
want=$device_client

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The managers write their first-run settings into the test's own home.
start_xvfb 1280x1024x24
case $manager in
none) ;;
icewm | fluxbox | awesome)
    # fluxbox sets its style's wallpaper on start; with no wallpaper setter
    # installed it says so in a message window in the middle of the screen,
    # which a loaded machine shows only after the program's window has
    # opened, over the bottom of its client area.
    if [ "$manager" = fluxbox ]; then
        mkdir -p "$HOME/.fluxbox"
        echo "background: none" >"$HOME/.fluxbox/overlay"
    fi
    if [ "$manager" = awesome ]; then
        mkdir -p "$HOME/.config/awesome"
        sed -e 's/^\( *\)focus = awful.client.focus.filter,/\1focus = false,/' \
            -e '/require("awful.autofocus")/d' /etc/xdg/awesome/rc.lua >"$HOME/.config/awesome/rc.lua"
        grep -q 'focus = false,' "$HOME/.config/awesome/rc.lua" ||
            fail "awesome's settings give new windows the focus in a way this test does not know"
    fi
    "$manager" </dev/null >"$tmp/manager.log" 2>&1 &
    pids+=($!)
    wait_for_window_manager || fail "$manager did not start"
    ;;
*) fail "no such case: $manager" ;;
esac

# Every request to change a window's state that reaches the manager.
"$recorder" >"$tmp/requests" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    grep -q '^listening$' "$tmp/requests" && break
    sleep 0.1
done
grep -q '^listening$' "$tmp/requests" || fail "the state request recorder did not start"

QT_SCALE_FACTOR=$scale "$program" </dev/null >"$tmp/out" 2>&1 &
program_pid=$!
pids+=("$program_pid")
find_window

# The photograph with its shapes: the buttons are left out, as their look
# follows whether the manager has made the window active, which a state
# change may alter.
read -r picture_left picture_top picture_width picture_height <<<"$device_box_Image3"
picture_crop="${picture_width}x${picture_height}+${picture_left}+${picture_top}"
snapshot() {
    import -window "$window" -crop "$picture_crop" +repage "$1" 2>/dev/null
}
same_look() {
    snapshot "$tmp/now.png" &&
        [ "$(compare -metric AE "$tmp/idle.png" "$tmp/now.png" null: 2>&1)" = 0 ]
}
has_focus() {
    [ "$manager" = none ] || [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}
as_it_was() {
    [ "$(geometry)" = "$want" ] && [ -z "$(filling_state)" ] && same_look && has_focus
}
# Waits up to three seconds for the window to be back as it was: place, size,
# state and look, and still so a moment later (no manager forces its frame
# again); fails naming what differs.
expect_unchanged() {
    local what=$1
    for _ in $(seq 30); do
        sleep 0.1
        as_it_was && sleep 0.4 && as_it_was && {
            echo "ok: $what"
            return
        }
    done
    kill -0 "$program_pid" 2>/dev/null || fail "$what: the program ended"
    [ "$(geometry)" = "$want" ] || fail "$what: client area at $(geometry), not $want"
    [ -z "$(filling_state)" ] || fail "$what: the window stays $(filling_state)"
    has_focus || fail "$what: the window is back without the keyboard focus, which is on" \
        "$(xdotool getwindowfocus 2>&1)"
    keep_pictures "frame-forced-$manager-$scale"
    fail "$what: the look changed (pictures in $kept; windows on the screen:" \
        "$(wmctrl -l 2>/dev/null | tr '\n' ';'))"
}
state() {
    wmctrl -i -r "$window" -b "$1"
    sleep 0.3
}

[ "$(geometry)" = "$want" ] || fail "opened at $(geometry), not $want"
# The pointer rests away from the buttons, so that none is lit.
xdotool mousemove 1200 1000
# The idle look as it opened, once the first paint is on screen.
wait_for_first_paint
# Then the same picture twice, a moment apart: a loaded machine may show the
# first paint before all of it has reached the screen.
snapshot "$tmp/idle.png" || fail "no picture of the window"
settled=""
for _ in $(seq 20); do
    sleep 0.3
    same_look && settled=yes && break
    cp "$tmp/now.png" "$tmp/idle.png"
done
[ -n "$settled" ] || fail "the look did not settle: no two pictures 0.3 s apart were the same"
if [ "$manager" != none ]; then
    xdotool windowactivate --sync "$window"
    wait_until has_focus || fail "the window did not take the keyboard focus when activated"
fi

xdotool windowsize "$window" 600 400
expect_unchanged "resize request"
# Larger and smaller in one, kept where it is (with no manager, wmctrl
# configures the window itself).
wmctrl -i -r "$window" -e 0,-1,-1,900,100
expect_unchanged "resize through wmctrl"
if [ "$manager" = none ]; then
    xdotool windowmove "$window" 10 10 windowsize "$window" 200 50
    expect_unchanged "moved and resized"
    # Moved alone, at its own size, as a user drags it: once it has come to
    # rest (the window waits a fifth of a second), that place is its own,
    # and a resize puts it back there, in the X server's pixels at any scale.
    read -r _ _ own_width own_height <<<"$want"
    xdotool windowmove "$window" 150 120
    sleep 1
    want="150 120 $own_width $own_height"
    xdotool windowsize "$window" 600 400
    expect_unchanged "resized after a move"
    # Every size the window took was its own or one forced on it above: it
    # never asked for another on its way back.
    sizes=$(awk -v id="$window" '$1 == "size" && $2 == id {print $3}' "$tmp/requests" | sort -u)
    [ -n "$sizes" ] || fail "no sizes of the window recorded"
    others=$(grep -vxE "${own_width}x$own_height|600x400|900x100|200x50" <<<"$sizes")
    [ -z "$others" ] || fail "the window took sizes of its own making: $others"
    echo "PASS: forced frame with no window manager at scale $scale"
    exit 0
fi

state add,maximized_vert,maximized_horz
expect_unchanged "maximise request"
state add,fullscreen
expect_unchanged "full-screen request"
# The window asks as a pager does (source 2); wmctrl's requests above are an
# application's. Asked to add what it should leave, a manager that honours
# the request would fill the screen with the window again.
if grep ' source 2$' "$tmp/requests" | grep -qv '^remove '; then
    fail "the window asked for a filling state: $(grep ' source 2$' "$tmp/requests" | sort -u)"
fi
state add,shaded
state add,fullscreen
state remove,shaded
expect_unchanged "shaded, full screen, unshaded"
state add,shaded
state add,maximized_vert,maximized_horz
state add,fullscreen
state remove,shaded
expect_unchanged "shaded, maximised, full screen, unshaded"
state add,fullscreen
xdotool windowsize "$window" 600 400
expect_unchanged "full screen, then resized"
if [ "$manager" = awesome ]; then
    # The manager's own maximise, as its title bar's button and its key
    # (Super+M) set it; it ignores a request to leave that state.
    xdotool mousemove $((client_left * scale + 10)) $((client_top * scale + 10)) click 1
    xdotool mousemove 1200 1000 key super+m
    expect_unchanged "the manager's own maximise"
fi

# The keys still reach the window: Enter clicks Start, which has the focus,
# and the masks go.
xdotool key Return
masks_gone() { [ "$(window_pixel "$probe_x" "$probe_y")" != "$probe_idle" ]; }
wait_until masks_gone || fail "Enter did not start the panel: the keys do not reach the window"
wmctrl -i -c "$window"
wait_for_exit
[ "$status" = 0 ] || fail "exit status $status after the manager closed the window, expected 0"
echo "PASS: forced frame on $manager at scale $scale"
