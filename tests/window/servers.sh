# Sourced by the window tests: a scratch folder, and the servers a test
# starts, all ended in reverse order when the test exits. Each test defines
# fail() itself, to show its own logs.

tmp=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# A virtual X display of its own, of the given size (WIDTHxHEIGHTxDEPTH): the
# server picks a free display number, since other displays may run beside
# it. Sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 4 -screen 0 "$1" -nolisten tcp 4>"$tmp/display" \
        </dev/null >"$tmp/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    [ -s "$tmp/display" ] || fail "the virtual X display did not start"
    export DISPLAY=":$(head -n1 "$tmp/display")"
}

# openbox on DISPLAY, waited for until it manages the screen.
start_openbox() {
    openbox --sm-disable </dev/null >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
}
