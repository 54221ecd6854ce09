# shellcheck shell=bash
# Sourced by the window tests: a scratch folder, and the servers a test
# starts, all ended in reverse order when the test exits. The test sets
# layout (the layout printer) and program_pid; read_layout sets the layout's
# variables (caption and the others the printer lists).
# shellcheck disable=SC2154

# shellcheck source=tools/lib/displays.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/displays.sh"

tmp=$(mktemp -d)
# A home and a runtime folder of the test's own: what the servers and the
# program keep there (openbox its log, the toolkit its runtime files) goes
# with the scratch folder, and no test sees another's.
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
# A window manager asked to end may hang on its way out once its display is
# gone, and outlive the test: what has not ended a moment after being asked
# is killed. (The servers are this shell's children, not yet waited for, so
# their numbers cannot have gone to another process meanwhile.)
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    if [ ${#pids[@]} -gt 0 ]; then
        sleep 0.2
        kill -KILL "${pids[@]}" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Ends the test as failed, with what the program printed (in $tmp/out) and
# what openbox did, if it ran. A test with other logs to show defines its own
# after sourcing this.
fail() {
    echo "FAIL: $*"
    if [ -s "$tmp/out" ]; then
        echo "--- program output:"
        cat "$tmp/out"
    fi
    if [ -s "$tmp/openbox.log" ]; then
        echo "--- openbox log ($(has_window_manager && echo managing || echo not managing) the screen):"
        cat "$tmp/openbox.log"
    fi
    exit 1
}

# Waits up to ten seconds for the program ($program_pid) to end, and sets
# status to its exit status.
wait_for_exit() {
    status="still running"
    for _ in $(seq 100); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            status=$?
            return
        fi
        sleep 0.1
    done
}

# A virtual X display of its own, of the given size (WIDTHxHEIGHTxDEPTH), on
# a free display number, since other displays may run beside it. Sets
# DISPLAY. It does not reset when its last client leaves: the checks that
# wait for a window manager come and go before the manager has connected,
# and a manager connecting during a reset cannot start.
start_xvfb() {
    start_virtual_display "$tmp" "$1" -noreset || fail "the virtual X display did not start"
    pids+=("$xvfb_pid")
}

# openbox on DISPLAY, waited for until it manages the screen.
start_openbox() {
    openbox --sm-disable </dev/null >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    wait_for_window_manager || fail "openbox did not start"
}

# The window's layout, caption and colours at a scale, from the layout
# printer ($layout) the test was given.
read_layout() {
    local printed
    printed=$("$layout" --scale "$1") || fail "the layout printer failed"
    eval "$printed"
}

# The program's window, once it is shown: its id, or fails saying what the
# program and its windows were doing. A loaded machine can take many seconds.
find_window() {
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1)
    [ -n "$window" ] && return
    local state="the program has ended" found
    if kill -0 "$program_pid" 2>/dev/null; then
        state="the program runs (state, processor time: $(ps -o stat=,time= -p "$program_pid"))"
        found=$(xdotool search --name "^$caption\$" 2>/dev/null | while read -r id; do
            xwininfo -id "$id" | grep -o 'Map State: [A-Za-z]*'
        done | tr '\n' ' ')
        state="$state; its windows of that name: ${found:-none}"
    fi
    fail "no window named '$caption' appeared within 60 s: $state"
}

# The colour of one device pixel of the window's client area, as six hex
# digits; nothing when the window cannot be read.
window_pixel() {
    import -window "$window" "$tmp/pixel.png" 2>/dev/null &&
        convert "$tmp/pixel.png" -format "%[hex:u.p{$1,$2}]" info: 2>/dev/null | tail -c 6
}

# Waits for the window's first paint to reach the screen: the probe pixel
# (device pixels at the layout's scale) shows the idle mask. A loaded machine
# can keep a new window unpainted for seconds; one still unpainted after
# thirty fails the test, rather than leaving a black picture to compare with.
wait_for_first_paint() {
    local seen="" deadline=$((SECONDS + 30))
    while :; do
        seen=$(window_pixel "$probe_x" "$probe_y")
        [ "$seen" = "$probe_idle" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before it painted its window"
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.1
    done
    fail "the window never painted: after 30 s its pixel at $probe_x,$probe_y is" \
        "${seen:-unreadable}, not the idle mask's $probe_idle"
}

# Keeps the pictures of a look that changed, $tmp/idle.png as it was and
# $tmp/now.png as seen, for whoever reads the failure: under the test's own
# build folder, where CTest runs it, as NAME-idle.png and NAME-seen.png. Sets
# kept to where they are.
keep_pictures() {
    mkdir -p failed-looks
    cp "$tmp/idle.png" "failed-looks/$1-idle.png"
    cp "$tmp/now.png" "failed-looks/$1-seen.png"
    # shellcheck disable=SC2034 # read by the test that sources this
    kept="$PWD/failed-looks/$1-*.png"
}

# The window's client area on the screen, in device pixels: "x y width height".
geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# The states that make the window fill the screen or one of its sides, one a
# line; nothing when it is in its normal state.
filling_state() {
    xprop -id "$window" _NET_WM_STATE | grep -oE '_NET_WM_STATE_(MAXIMIZED_[A-Z]+|FULLSCREEN)'
}
